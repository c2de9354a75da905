/*
 * Turns key and pointer calls into events that feed() either applies to the current frame's state
 * or queues for the next. One waiting event makes all later ones wait, which keeps their order,
 * until endFrame() clears the edges and feeds the queue again.
 */
#include "engine/core/input.h"

#include <utility>

namespace engine {

void Input::pressKey(const std::string& key) {
    feed({Fed::Kind::Press, key, {}, true});
}

void Input::releaseKey(const std::string& key) {
    feed({Fed::Kind::Release, key, {}, false});
}

void Input::setPointer(Vec2 screenPosition, bool pressed) {
    fedPointer_ = screenPosition;
    fedPressed_ = pressed;
    feed({Fed::Kind::Pointer, "", screenPosition, pressed});
}

void Input::releasePointer() {
    if (fedPressed_) setPointer(fedPointer_, false);
}

// For press, release, press of N in one frame, the last press finds N in down_ but not in held_,
// so it waits.
bool Input::hidesAnEdge(const Fed& e) const {
    switch (e.kind) {
        case Fed::Kind::Press:
            return down_.count(e.key) && !held_.count(e.key);  // pressed and let go already
        case Fed::Kind::Release:
            return false;
        case Fed::Kind::Pointer:
            if (e.pressed == pointerHeld_) return false;  // a move
            return e.pressed ? pointerDown_ : pointerUp_;
    }
    return false;
}

void Input::feed(const Fed& e) {
    if (!waiting_.empty() || hidesAnEdge(e)) {
        waiting_.push_back(e);
        return;
    }
    switch (e.kind) {
        case Fed::Kind::Press:
            if (!held_.count(e.key)) down_.insert(e.key);
            held_.insert(e.key);
            break;
        case Fed::Kind::Release:
            held_.erase(e.key);
            break;
        case Fed::Kind::Pointer:
            pointer_ = e.at;
            if (e.pressed && !pointerHeld_) pointerDown_ = true;
            if (!e.pressed && pointerHeld_) pointerUp_ = true;
            pointerHeld_ = e.pressed;
            break;
    }
}

void Input::endFrame() {
    down_.clear();
    pointerDown_ = pointerUp_ = false;
    // Taken out first, since feed() queues everything while waiting_ holds an event. Replaying may
    // queue some again.
    std::deque<Fed> waiting = std::move(waiting_);
    waiting_.clear();
    for (const Fed& e : waiting) feed(e);
}

}  // namespace engine
