#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_system.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace engine {

class FocusCamera;
class Scene;

// Chooses the live focus camera and moves the main camera to it, once per frame after the
// components' updates. Live: among enabled focus cameras on active entities, the highest
// priority; at equal priority the one whose priority changed or that was enabled most recently.
// The main camera (Camera::main) takes the live camera's world position, rotation and field of
// view. When the live camera changes, the main camera glides from where it was to the new one
// over its blendTime (ease in and out, on the scene's clock, so headless runs see the same
// poses); with a blendTime of 0 it cuts. The first live camera of a run is taken at once.
// With no live camera the main camera stays put.
class CameraDirector : public SceneSystem {
public:
    void frameStep(Scene& scene, float) override { refresh(scene); }
    // Updates the focus cameras' poses and moves the main camera to the live one. The renderer
    // may call it again just before drawing, so that tween moves of this frame are seen.
    void refresh(Scene& scene);

    // Answers from the current priorities, also between frames.
    FocusCamera* liveCamera() const;
    // True while the main camera is still gliding to the live camera.
    bool blending() const { return blending_; }

    // Focus cameras report here.
    void cameraEnabled(FocusCamera& camera);
    void cameraDisabled(FocusCamera& camera);
    long nextStamp() { return ++stamp_; }

private:
    std::vector<Ref<FocusCamera>> cameras_;  // enabled on an active entity
    long stamp_ = 0;

    // The glide towards the live camera.
    Ref<FocusCamera> followed_;
    bool hadLive_ = false;
    bool blending_ = false;
    double blendStart_ = 0;
    Vec3 fromPosition_;
    Quat fromRotation_;
    float fromFieldOfView_ = 60;
};

}  // namespace engine
