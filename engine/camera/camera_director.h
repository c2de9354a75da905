#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_system.h"

namespace engine {

class FocusCamera;
class Scene;

// Chooses the live focus camera and moves the main camera to it, once per frame after the
// components' updates. Live: among enabled focus cameras on active entities, the highest
// priority; at equal priority the one whose priority changed or that was enabled most recently.
// The main camera (Camera::main) takes the live camera's world position and rotation and its
// field of view at once (a cut, no blend). With no live camera the main camera stays put.
class CameraDirector : public SceneSystem {
public:
    void frameStep(Scene& scene, float) override { refresh(scene); }
    // Updates the focus cameras' poses and cuts the main camera to the live one. The renderer
    // may call it again just before drawing, so that tween moves of this frame are seen.
    void refresh(Scene& scene);

    // Answers from the current priorities, also between frames.
    FocusCamera* liveCamera() const;

    // Focus cameras report here.
    void cameraEnabled(FocusCamera& camera);
    void cameraDisabled(FocusCamera& camera);
    long nextStamp() { return ++stamp_; }

private:
    std::vector<Ref<FocusCamera>> cameras_;  // enabled on an active entity
    long stamp_ = 0;
};

}  // namespace engine
