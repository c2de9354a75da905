#pragma once

#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/scene/fields.h"

namespace venue {

// Turns a horizontal drag across the screen into a steering value for a runner-style level:
// difference = (lastOffset - startingOffset) + offset, so a new press continues from where the
// last one left off; steering = difference x sensitivity, clamped to +-horizontalClampValue
// (the scene's RunnerTouchConfig). Offsets are the pointer's viewport x in `cam` minus 0.5.
// Presses count from 0.25 s after its first frame (and again after each later
// onLevelCreated); the first accepted press raises onLevelStarted. The scene's full-screen
// input area calls TouchDown and TouchUp.
class TouchControlRunnerDrag : public engine::Component {
public:
    static constexpr float kInitialDelayToPreventInput = 0.25f;

    engine::Ref<engine::Camera> cam;

    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    void TouchDown();
    void TouchUp();

    bool touched() const { return isTouched; }
    float dragDifference() const { return difference; }
    // The steering value of the current drag; 0 without a RunnerTouchConfig.
    float steeringValue() const;

    static void declareFields(engine::Fields<TouchControlRunnerDrag>& f) {
        f.add("cam", &TouchControlRunnerDrag::cam)
            .method("TouchDown", &TouchControlRunnerDrag::TouchDown)
            .method("TouchUp", &TouchControlRunnerDrag::TouchUp);
    }

private:
    void EnableInteraction() { startRoutine(enableAfterDelay()); }
    void DisableInteraction() { interactionEnabled = false; }
    engine::Routine enableAfterDelay();
    void SetOffset(float offset);
    float pointerOffset() const;

    bool isTouched = false;
    bool interactionEnabled = false;
    int touchCount = 0;
    float startingOffset = 0;
    float lastOffset = 0;
    float difference = 0;
    bool subscribed_ = false;
};

}  // namespace venue
