#pragma once

#include <set>
#include <string>

#include "engine/math/vec2.h"

namespace engine {

// Key and pointer state of the current frame. Shells and headless timelines feed it; it is
// read by components. Keys are named ("N", "Escape", "Space", "W", ...).
class Input {
public:
    // Feeding.
    void pressKey(const std::string& key);  // goes down this frame
    void releaseKey(const std::string& key);
    void setPointer(Vec2 screenPosition, bool pressed);
    // Clears the per-frame edges; called by the application at the end of each frame.
    void endFrame();

    // Reading.
    bool keyDown(const std::string& key) const { return down_.count(key) > 0; }
    bool keyHeld(const std::string& key) const { return held_.count(key) > 0; }
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerDown() const { return pointerDown_; }
    bool pointerUp() const { return pointerUp_; }

    // Size of the screen in pixels, for conversions into viewports and canvases.
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size) { screenSize_ = size; }

private:
    std::set<std::string> down_, held_;
    Vec2 pointer_;
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
    Vec2 screenSize_{1080, 1920};
};

}  // namespace engine
