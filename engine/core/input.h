#pragma once

#include <deque>
#include <set>
#include <string>

#include "engine/math/vec2.h"

namespace engine {

// Key and pointer state of the current frame. Shells and headless timelines feed it; it is
// read by components. Keys are named ("N", "Escape", "Space", "W", ...).
//
// Every edge fed is seen by the frame it is fed before, whatever comes after it in the same
// frame: a key pressed and let go again reads keyDown() that frame, and a pointer pressed and
// lifted reads pointerDown() and pointerUp(). A frame holds at most one press of a key and one
// down and one up edge of the pointer; an edge that would hide one of them (a second tap, a key
// pressed twice) waits, with everything fed after it, for the next frame, so no tap is lost.
class Input {
public:
    // Feeding.
    void pressKey(const std::string& key);  // goes down this frame
    void releaseKey(const std::string& key);
    void setPointer(Vec2 screenPosition, bool pressed);
    // Moves the pointer, held or not as last fed.
    void movePointer(Vec2 screenPosition) { setPointer(screenPosition, fedPressed_); }
    // Lets go of the pointer where it was last fed, if it was held.
    void releasePointer();
    // Clears the per-frame edges and brings in what waited for the next frame; called by the
    // application at the end of each frame.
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
    struct Fed {
        enum class Kind { Press, Release, Pointer } kind;
        std::string key;
        Vec2 at;
        bool pressed = false;
    };
    void feed(const Fed& event);
    bool hidesAnEdge(const Fed& event) const;

    std::set<std::string> down_, held_;
    Vec2 pointer_;
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
    std::deque<Fed> waiting_;  // fed this frame, for the next one, in order
    Vec2 fedPointer_;          // the pointer as last fed, waiting or not
    bool fedPressed_ = false;
    Vec2 screenSize_{1080, 1920};
};

}  // namespace engine
