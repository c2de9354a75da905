/*
 * Keeps the enabled focus cameras and drives the main camera from the one that wins. Focus cameras
 * add and remove themselves; refresh then updates their poses, picks the live one and writes its
 * pose to the main camera, blended while a glide runs. Progress is computed from the start time,
 * not added up, so a second refresh at the same scene time does not advance the glide.
 */
#include "engine/camera/camera_director.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/camera/focus_camera.h"
#include "engine/core/ease.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"

namespace engine {

void CameraDirector::cameraEnabled(FocusCamera& camera) {
    for (const auto& c : cameras_)
        if (c.get() == &camera) return;
    cameras_.emplace_back(camera);
}

void CameraDirector::cameraDisabled(FocusCamera& camera) {
    // Entries whose camera no longer exists are swept out in the same pass.
    cameras_.erase(
        std::remove_if(cameras_.begin(), cameras_.end(),
                       [&](const Ref<FocusCamera>& c) { return !c || c.get() == &camera; }),
        cameras_.end());
}

FocusCamera* CameraDirector::liveCamera() const {
    FocusCamera* best = nullptr;
    for (const auto& ref : cameras_) {
        FocusCamera* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!best || c->priority() > best->priority() ||
            (c->priority() == best->priority() && c->activationStamp() > best->activationStamp()))
            best = c;
    }
    return best;
}

void CameraDirector::refresh(Scene& scene) {
    // Poses come first, because the live camera's position and rotation are read below.
    for (const auto& ref : cameras_)
        if (FocusCamera* c = ref.get(); c && c->isActiveAndEnabled()) c->updatePose();
    FocusCamera* live = liveCamera();
    Camera* main = Camera::main(scene);
    if (!live || !main || &live->entity() == &main->entity()) return;
    Entity& view = main->entity();
    if (followed_.get() != live) {
        // The very first camera of a run is no change of view: nothing to glide from.
        blending_ = hadLive_ && main->blendTime > 0;
        hadLive_ = true;
        followed_ = Ref<FocusCamera>(live);
        blendStart_ = scene.time();
        // The start is the view as it stands, even halfway through an earlier glide, so changing
        // cameras again causes no jump.
        fromPosition_ = view.position();
        fromRotation_ = view.rotation();
        fromFieldOfView_ = main->fieldOfView;
    }
    // Read anew on each call, so a glide ends on the live camera even if it moves meanwhile.
    const Vec3 toPosition = live->entity().position();
    const Quat toRotation = live->entity().rotation();
    float t = 1;
    if (blending_) {
        t = static_cast<float>((scene.time() - blendStart_) / main->blendTime);
        if (t >= 1) blending_ = false;
    }
    t = t >= 1 ? 1.0f : t <= 0 ? 0.0f : applyEase(Ease::InOutSine, t);
    view.setPosition(lerp(fromPosition_, toPosition, t));
    view.setRotation(slerp(fromRotation_, toRotation, t));
    main->fieldOfView = fromFieldOfView_ + (live->fieldOfView - fromFieldOfView_) * t;
}

}  // namespace engine
