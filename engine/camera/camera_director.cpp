#include "engine/camera/camera_director.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/camera/focus_camera.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"

namespace engine {

void CameraDirector::cameraEnabled(FocusCamera& camera) {
    for (const auto& c : cameras_)
        if (c.get() == &camera) return;
    cameras_.emplace_back(camera);
}

void CameraDirector::cameraDisabled(FocusCamera& camera) {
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
    for (const auto& ref : cameras_)
        if (FocusCamera* c = ref.get(); c && c->isActiveAndEnabled()) c->updatePose();
    FocusCamera* live = liveCamera();
    Camera* main = Camera::main(scene);
    if (!live || !main || &live->entity() == &main->entity()) return;
    Entity& view = main->entity();
    view.setPosition(live->entity().position());
    view.setRotation(live->entity().rotation());
    main->fieldOfView = live->fieldOfView;
}

}  // namespace engine
