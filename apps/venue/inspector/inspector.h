#pragma once

#include <memory>

union SDL_Event;
struct SDL_Window;

namespace engine {
class FrameTimings;
}

namespace venue {

class GameSession;

// The designer's inspector over the window's picture, opened and closed with F1 (closed at
// first; nothing of it is set up until it first opens). It shows the playing scene's entity
// tree (active flags, names, tags), the chosen entity's placement and components with their
// declared fields, live and editable (numbers, bools, text, vectors, colours), the frame
// timings, the preference keys and the records (read only), and a "reset saves" button that
// asks before it erases them and starts the scene again. A click in the view chooses the entity
// under it (unless "pick" is off, when clicks go to the game). Edits change the running scene
// only: nothing is written to content files, and no settings file of its own either.
//
// Used by the window with its GL context current; the game sees none of it.
class Inspector {
public:
    // `timings` may be null (no timings shown); all three outlive the inspector.
    Inspector(SDL_Window* window, GameSession& session, const engine::FrameTimings* timings);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    // Sees each window event first. True when the event was the inspector's: F1, and while it
    // is open, the input its panels use and the clicks that pick; those go no further.
    bool handle(const SDL_Event& event);
    // Draws the panels over the picture drawn so far, when open.
    void draw();
    bool isOpen() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace venue
