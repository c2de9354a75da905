#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/method_call.h"
#include "engine/ui/pointer_target.h"

namespace engine {

// An input area, usually stretched over the whole screen, that reports when the screen is
// pressed and released. The pointer router feeds it; headless runs call press() and release().
// Presses and releases come in pairs: a second press while pressed, or a release while not
// pressed, does nothing, and an area that is disabled while pressed releases. Each runs the
// handlers added in code, then the methods the scene binds in "onPress" or "onRelease".
class TouchArea : public Component, public PointerTarget {
public:
    std::vector<MethodCall> onPress, onRelease;

    void addPressHandler(std::function<void()> handler);
    void addReleaseHandler(std::function<void()> handler);

    // Tell whether they changed anything. A press needs the area active and enabled.
    bool press();
    bool release();
    bool isPressed() const { return pressed_; }

    void pointerDown(Vec2) override { press(); }
    void pointerUp(Vec2, bool) override { release(); }
    void onDisable() override { release(); }

    static void declareFields(Fields<TouchArea>& f) {
        f.add("onPress", &TouchArea::onPress).add("onRelease", &TouchArea::onRelease);
    }

private:
    static void run(const std::vector<std::function<void()>>& handlers,
                    const std::vector<MethodCall>& calls);

    bool pressed_ = false;
    std::vector<std::function<void()>> pressHandlers_, releaseHandlers_;
};

}  // namespace engine
