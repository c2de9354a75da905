#include "engine/core/input.h"

namespace engine {

void Input::pressKey(const std::string& key) {
    if (!held_.count(key)) down_.insert(key);
    held_.insert(key);
}

void Input::releaseKey(const std::string& key) {
    held_.erase(key);
}

void Input::setPointer(Vec2 screenPosition, bool pressed) {
    pointer_ = screenPosition;
    if (pressed && !pointerHeld_) pointerDown_ = true;
    if (!pressed && pointerHeld_) pointerUp_ = true;
    pointerHeld_ = pressed;
}

void Input::endFrame() {
    down_.clear();
    pointerDown_ = pointerUp_ = false;
}

}  // namespace engine
