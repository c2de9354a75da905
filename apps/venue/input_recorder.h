#pragma once

#include <string>

#include "engine/math/vec2.h"
#include "engine/storage/atomic_file.h"

namespace engine {
class Input;
}

namespace venue {

// Writes down what the player did, frame by frame, as a timeline that a headless run with
// --input replays to the same game: the joystick's deflection whenever it changes (as the game
// read it that frame), the keys the game can ask about (N, Escape, Space) in the frame they
// went down, and the pointer (down, moves, up) in pixels of the 1080 x 1920 reference, so that
// on-screen buttons are pressed again. The joystick lines keep the stick exact even where the
// replayed pointer would drag it a little differently on a screen of another shape. Times are
// the frame's start, frame / fps, printed exactly enough to fall due in the same frame again.
class InputRecorder {
public:
    explicit InputRecorder(double fps) : fps_(fps) {}

    // After frame `frame` has run with this input and this joystick deflection.
    void frameRan(long frame, const engine::Input& input, engine::Vec2 joystick);
    const std::string& text() const { return text_; }
    // The whole timeline, written in one piece.
    engine::Status save(const std::string& path) const;

private:
    void line(long frame, const std::string& event);
    void recordPointer(long frame, const engine::Input& input);

    double fps_;
    std::string text_ = "# recorded by venue --record\n";
    engine::Vec2 joystick_;
    engine::Vec2 pointer_;
};

}  // namespace venue
