/*
 * Opens input after a short delay and turns the first accepted press into a level start on the
 * hub.
 */
#include "framework/touch_control.h"

#include "framework/game_flow_actions.h"

namespace venue {

void TouchControl::onStart() {
    if (!cam) cam = engine::Ref<engine::Camera>(engine::Camera::main(scene()));
    EnableInteraction();
    Setup();
}

engine::Routine TouchControl::enableAfterDelay() {
    co_await engine::wait(kInitialDelayToPreventInput);
    interactionEnabled = true;
}

void TouchControl::TouchDown() {
    if (!interactionEnabled) return;
    isTouched = true;
    // touchCount is never set back to 0 here, so later presses only update isTouched.
    if (touchCount != 0) return;
    touchCount = 1;
    if (GameFlowActions* hub = GameFlowActions::Instance(scene())) hub->LevelStarted();
}

void TouchControl::TouchUp() {
    if (interactionEnabled) isTouched = false;
}

}  // namespace venue
