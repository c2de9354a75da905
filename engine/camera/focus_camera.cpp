/*
 * Places a focus camera by its targets and tells the director when it is enabled, disabled or
 * given another priority. Stamps come from the director's single counter, so they can be compared
 * between cameras and settle ties of priority.
 */
#include "engine/camera/focus_camera.h"

#include <algorithm>

#include "engine/camera/camera_director.h"
#include "engine/camera/field_of_view.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"

namespace engine {

void FocusCamera::setPriority(int priority) {
    // Setting the same priority again takes no new stamp, so it does not win a tie.
    if (priority == priority_) return;
    priority_ = priority;
    stamp_ = scene().system<CameraDirector>().nextStamp();
    scene().notifyChanged(*this, ComponentChange::CameraPriority);
}

bool FocusCamera::isLive() const {
    const CameraDirector* director = scene().findSystem<CameraDirector>();
    return director && director->liveCamera() == this;
}

void FocusCamera::updatePose() {
    Entity& e = entity();
    // Moving comes before turning, since the direction to the lookAt target depends on where the
    // entity stands. The offset is added after clamping, so the camera itself may stand outside
    // the box.
    if (const Entity* target = follow.get()) e.setPosition(followedPoint(*target) + followOffset);
    if (const Entity* target = lookAt.get()) e.lookAt(target->position());
}

Vec3 FocusCamera::followedPoint(const Entity& target) const {
    const Vec3 p = target.position();
    if (!confineFollow) return p;
    auto within = [](float v, float a, float b) {
        // std::clamp needs its lower bound first, so the corners are sorted on each axis: with 5
        // and -5, a target at 8 is followed to 5.
        return std::clamp(v, std::min(a, b), std::max(a, b));
    };
    return {within(p.x, followMin.x, followMax.x), within(p.y, followMin.y, followMax.y),
            within(p.z, followMin.z, followMax.z)};
}

void FocusCamera::onEnable() {
    CameraDirector& director = scene().system<CameraDirector>();
    stamp_ = director.nextStamp();
    director.cameraEnabled(*this);
}

void FocusCamera::onDisable() {
    // Looks the director up without assuming there is one; with none, there is no list to leave.
    if (CameraDirector* director = scene().findSystem<CameraDirector>())
        director->cameraDisabled(*this);
}

void FocusCamera::declareFields(Fields<FocusCamera>& f) {
    f.add<int>("priority", [](FocusCamera& c, const int& p) {
        // Goes through setPriority so that a value set as a field also takes a stamp and notifies
        // the scene.
        c.setPriority(p);
        return Status::success();
    });
    f.readFrom([](const FocusCamera& c) { return c.priority(); });
    f.add("follow", &FocusCamera::follow)
        .add("followOffset", &FocusCamera::followOffset)
        .add("lookAt", &FocusCamera::lookAt)
        .add("confineFollow", &FocusCamera::confineFollow)
        .add("followMin", &FocusCamera::followMin)
        .add("followMax", &FocusCamera::followMax);
    addFieldOfView(f);
}

}  // namespace engine
