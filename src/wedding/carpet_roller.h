#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/scene/fields.h"

namespace venue {

// A jointed carpet: curled at creation (joint i turned by -5 i degrees about its forward axis),
// unrolled joint by joint, from the last, when the Space key goes down (a development trigger).
// The roll turns each joint back by its curl, so the carpet ends flat.
class CarpetRoller : public engine::Component {
public:
    std::vector<engine::Ref<engine::Entity>> carpetRigs;  // first to last

    static void declareFields(engine::Fields<CarpetRoller>& f);

    void onCreate() override;
    void onUpdate() override;

private:
    engine::Routine RollTheCarpet();

    float firstAngle = 0;
    const float diff = -5;
};

}  // namespace venue
