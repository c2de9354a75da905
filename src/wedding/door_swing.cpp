#include "wedding/door_swing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/entity.h"
#include "engine/math/quat.h"

namespace venue {

void DoorSwing::declareFields(engine::Fields<DoorSwing>& f) {
    f.add("hinge", &DoorSwing::hinge)
        .add("slide", &DoorSwing::slide)
        .add("openAngle", &DoorSwing::openAngle)
        .check([](const DoorSwing& d) {
            if (std::fabs(d.slide) > 1e-4f) return engine::Status::success();
            return engine::Status::failure(
                "field \"slide\": must not be 0 (the door's travel when open)");
        });
}

void DoorSwing::onStart() {
    const engine::Entity* door = entity().parent();
    shutX_ = door ? door->localPosition().x : 0;
    shownX_ = shutX_;
    follow();
}

void DoorSwing::onUpdate() {
    const engine::Entity* door = entity().parent();
    if (door && door->localPosition().x != shownX_) follow();
}

// The leaf turned by R about the hinge h, in the door's space while shut: a leaf point q lands
// on h + R (q - h). The door has moved by d along x, so as its child the leaf sits at
// h - R h - d x, turned by R.
void DoorSwing::follow() {
    const engine::Entity* door = entity().parent();
    if (!door) return;
    shownX_ = door->localPosition().x;
    const float moved = shownX_ - shutX_;
    const float open = std::clamp(moved / slide, 0.0f, 1.0f);
    const engine::Quat turn = engine::Quat::angleAxis(open * openAngle, engine::Vec3::up());
    entity().setLocalRotation(turn);
    entity().setLocalPosition(hinge - turn * hinge - engine::Vec3{moved, 0, 0});
}

}  // namespace venue
