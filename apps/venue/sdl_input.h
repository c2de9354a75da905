#pragma once

#include <SDL2/SDL.h>

#include <string>

#include "engine/math/vec2.h"

namespace engine {
class Input;
}

namespace venue {

// Turns the window's SDL events into the engine's input:
// - keys by name ("A".."Z", "0".."9", "Escape", "Space", "Return", "Up", "Down", "Left",
//   "Right"), pressed on the first key-down (repeats ignored) and released on key-up;
// - the left mouse button and one finger as the pointer, in drawable pixels with the origin at
//   the lower left; the first finger down owns the pointer until it lifts, and the mouse events
//   SDL makes up from touches are ignored so a touch is not seen twice.
class SdlInput {
public:
    // The window's size in points and its drawable size in pixels (they differ on HiDPI).
    void setWindowSizes(engine::Vec2 points, engine::Vec2 pixels);
    // True if the event was input (and was fed).
    bool handle(const SDL_Event& event, engine::Input& input);
    // Lets go of the pointer (the window lost focus while it was held).
    void releasePointer(engine::Input& input);

    static std::string keyName(SDL_Keycode key);

private:
    engine::Vec2 fromPoints(float x, float y) const;

    engine::Vec2 points_{1, 1}, pixels_{1, 1};
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
};

}  // namespace venue
