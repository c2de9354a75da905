/*
 * Feeds SDL events into the engine's input, bringing mouse and touch positions to the same
 * drawable pixels. setWindowSizes has to be called at the start and after each resize, since both
 * conversions use the stored sizes. fingerDown_ and finger_ record which finger owns the pointer,
 * and while one does, the mouse is ignored.
 */
#include "apps/venue/sdl_input.h"

#include "engine/core/input.h"

namespace venue {

// Sizes of zero or less become 1, which keeps the division in fromPoints defined.
void SdlInput::setWindowSizes(engine::Vec2 points, engine::Vec2 pixels) {
    points_ = {points.x > 0 ? points.x : 1, points.y > 0 ? points.y : 1};
    pixels_ = {pixels.x > 0 ? pixels.x : 1, pixels.y > 0 ? pixels.y : 1};
}

// With a window of 540 x 960 points and 1080 x 1920 pixels, the point (100, 200) becomes (200,
// 1920 - 400) = (200, 1520).
engine::Vec2 SdlInput::fromPoints(float x, float y) const {
    const float px = x * pixels_.x / points_.x;
    const float py = y * pixels_.y / points_.y;
    return {px, pixels_.y - py};  // SDL counts from the top
}

// SDL's codes for letters and digits are their ASCII values, lowercase for letters, so SDLK_d is 3
// past SDLK_a and gives "D". An empty name means the key is not passed on.
std::string SdlInput::keyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9)
        return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    switch (key) {
        case SDLK_ESCAPE:
            return "Escape";
        case SDLK_SPACE:
            return "Space";
        case SDLK_RETURN:
            return "Return";
        case SDLK_UP:
            return "Up";
        case SDLK_DOWN:
            return "Down";
        case SDLK_LEFT:
            return "Left";
        case SDLK_RIGHT:
            return "Right";
        default:
            return "";
    }
}

bool SdlInput::handle(const SDL_Event& e, engine::Input& input) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::string name = keyName(e.key.keysym.sym);
            if (name.empty()) return false;
            // A repeat is not pressed again but still counts as handled.
            if (e.type == SDL_KEYUP)
                input.releaseKey(name);
            else if (!e.key.repeat)
                input.pressKey(name);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                fingerDown_)
                return false;
            input.setPointer(
                fromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) return false;
            input.movePointer(
                fromPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A finger that lands while none is held becomes the owner. Any other event must come
            // from that owner to get past the next test.
            if (e.type == SDL_FINGERDOWN && !fingerDown_) {
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
            } else if (!fingerDown_ || e.tfinger.fingerId != finger_) {
                return false;  // a second finger
            }
            const bool held = e.type != SDL_FINGERUP;
            // Ownership ends with the lift, but the last position is still sent below, as not
            // held.
            if (!held) fingerDown_ = false;
            // SDL gives touches as fractions of the window from the top left, so no point size is
            // needed: y = 0.25 on 1920 pixels becomes 1440.
            input.setPointer({e.tfinger.x * pixels_.x, (1 - e.tfinger.y) * pixels_.y}, held);
            return true;
        }
        default:
            return false;
    }
}

// Forgetting the finger lets the mouse work again and drops that finger's later moves until a new
// touch begins.
void SdlInput::releasePointer(engine::Input& input) {
    fingerDown_ = false;
    input.releasePointer();
}

}  // namespace venue
