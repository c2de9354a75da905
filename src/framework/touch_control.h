#pragma once

#include "core/non_persistent_singleton.h"
#include "engine/camera/camera.h"
#include "engine/core/routine.h"
#include "engine/scene/fields.h"

namespace venue {

// A minimal touch controller: presses count from 0.25 s after its first frame on; the first
// accepted press raises onLevelStarted (once per scene). Derived controllers override the
// hooks. The scene's full-screen input area calls TouchDown and TouchUp.
class TouchControl : public NonPersistentSingleton<TouchControl> {
public:
    static constexpr float kInitialDelayToPreventInput = 0.25f;

    engine::Ref<engine::Camera> cam;
    bool isTouched = false;

    void onStart() override;
    void onUpdate() override { tick(); }

    virtual void Setup() {}
    virtual void tick() {}
    virtual void TouchDown();
    virtual void TouchUp();

    static void declareFields(engine::Fields<TouchControl>& f) {
        f.add("cam", &TouchControl::cam)
            .method("TouchDown", &TouchControl::TouchDown)
            .method("TouchUp", &TouchControl::TouchUp);
    }

private:
    void EnableInteraction() { startRoutine(enableAfterDelay()); }
    void DisableInteraction() { interactionEnabled = false; }
    engine::Routine enableAfterDelay();

    bool interactionEnabled = false;
    int touchCount = 0;
};

}  // namespace venue
