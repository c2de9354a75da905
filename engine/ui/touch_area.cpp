/*
 * Turns pointer or direct calls into matched press and release runs, gated by pressed_. The flag
 * flips before run(), so a handler that calls back sees the new state.
 */
#include "engine/ui/touch_area.h"

namespace engine {

void TouchArea::addPressHandler(std::function<void()> handler) {
    if (handler) pressHandlers_.push_back(std::move(handler));
}

void TouchArea::addReleaseHandler(std::function<void()> handler) {
    if (handler) releaseHandlers_.push_back(std::move(handler));
}

bool TouchArea::press() {
    if (pressed_ || !isActiveAndEnabled()) return false;
    pressed_ = true;
    run(pressHandlers_, onPress);
    return true;
}

bool TouchArea::release() {
    // Doesn't ask for an active area, so that onDisable() can still end the press.
    if (!pressed_) return false;
    pressed_ = false;
    run(releaseHandlers_, onRelease);
    return true;
}

void TouchArea::run(const std::vector<std::function<void()>>& handlers,
                    const std::vector<MethodCall>& calls) {
    const auto copy = handlers;  // a handler may add handlers
    for (const auto& h : copy) h();
    const auto boundCopy = calls;
    for (const MethodCall& call : boundCopy) call();
}

}  // namespace engine
