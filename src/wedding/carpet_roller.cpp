#include "wedding/carpet_roller.h"

#include "engine/core/entity.h"
#include "engine/core/platform.h"
#include "engine/core/scene.h"

namespace venue {

void CarpetRoller::declareFields(engine::Fields<CarpetRoller>& f) {
    f.add("carpetRigs", &CarpetRoller::carpetRigs);
}

void CarpetRoller::onCreate() {
    for (const auto& joint : carpetRigs) {
        if (joint) joint->setLocalEulerAngles({0, 0, firstAngle});
        firstAngle += diff;
    }
}

void CarpetRoller::onUpdate() {
    if (scene().platform().input.keyDown("Space")) startRoutine(RollTheCarpet());
}

// The Euler z reads in [0, 360): a curl of -5 reads 355. Turning by that reading would curl the
// joint twice as far; the carpet unrolls, so each joint turns back by its signed curl.
engine::Routine CarpetRoller::RollTheCarpet() {
    for (size_t i = carpetRigs.size(); i-- > 0;) {
        if (engine::Entity* joint = carpetRigs[i].get()) {
            float curl = joint->localEulerAngles().z;
            if (curl > 180) curl -= 360;
            scene().tweens().rotateLocalBy(*joint, {0, 0, 1}, -curl, 0.2f);
        }
        co_await engine::wait(0.2f);
    }
}

}  // namespace venue
