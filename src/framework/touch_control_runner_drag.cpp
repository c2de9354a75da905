/*
 * Accumulates horizontal drags into one running difference and converts it to a clamped steering
 * value on request. A press records where the drag began, each update while touched recomputes the
 * difference, and a release saves it as the base of the next drag. steeringValue only reads that
 * state, so callers may ask for it at any time.
 */
#include "framework/touch_control_runner_drag.h"

#include <algorithm>
#include <cmath>

#include "core/game_config_behaviour.h"
#include "framework/game_flow_actions.h"

namespace venue {

void TouchControlRunnerDrag::onStart() {
    if (!cam) cam = engine::Ref<engine::Camera>(engine::Camera::main(scene()));
    if (GameFlowActions* hub = GameFlowActions::Instance(scene())) {
        hub->onLevelCreated.add(*this, &TouchControlRunnerDrag::EnableInteraction);
        // Remembered so that onDestroy removes the handler only if it was added, even if a hub
        // appears after onStart.
        subscribed_ = true;
    }
    EnableInteraction();
}

void TouchControlRunnerDrag::onDestroy() {
    if (GameFlowActions* hub = GameFlowActions::Instance(scene()); hub && subscribed_)
        hub->onLevelCreated.remove(*this, &TouchControlRunnerDrag::EnableInteraction);
}

engine::Routine TouchControlRunnerDrag::enableAfterDelay() {
    co_await engine::wait(kInitialDelayToPreventInput);
    interactionEnabled = true;
}

float TouchControlRunnerDrag::pointerOffset() const {
    if (!cam) return 0;  // no viewport to convert the pointer into
    // Shifts the origin to the middle of the viewport: x = 0.75 becomes 0.25.
    return cam->screenToViewport(scene().platform().input.pointerPosition()).x - 0.5f;
}

void TouchControlRunnerDrag::TouchDown() {
    isTouched = true;
    if (!interactionEnabled) return;
    if (touchCount == 0) {
        touchCount = 1;
        if (GameFlowActions* hub = GameFlowActions::Instance(scene())) hub->LevelStarted();
    }
    startingOffset = pointerOffset();
}

void TouchControlRunnerDrag::TouchUp() {
    isTouched = false;
    if (interactionEnabled) lastOffset = difference;
}

void TouchControlRunnerDrag::onUpdate() {
    if (interactionEnabled && isTouched) SetOffset(pointerOffset());
}

void TouchControlRunnerDrag::SetOffset(float offset) {
    // Dragging from 0.1 to 0.3 gives 0.2, which the release saves. A new press at -0.2 gives (0.2
    // + 0.2) - 0.2 = 0.2, so the steering does not jump.
    difference = (lastOffset - startingOffset) + offset;
}

float TouchControlRunnerDrag::steeringValue() const {
    const GameConfigBehaviour* config = GameConfigBehaviour::Instance(scene());
    const RunnerTouchConfig* touch = config ? config->runnerTouchCfg.get() : nullptr;
    if (!touch) return 0;
    // std::clamp needs its lower bound not to exceed the upper one, so the sign of the configured
    // value is dropped.
    const float limit = std::fabs(touch->horizontalClampValue);
    return std::clamp(difference * touch->sensitivity, -limit, limit);
}

}  // namespace venue
