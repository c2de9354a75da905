#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/math/vec3.h"
#include "engine/scene/fields.h"

namespace venue {

// Keeps its entity at the target's position plus followOffset, every frame; with
// keepStartingYPosition it follows in x and z only and keeps the height it had at its first
// frame.
class TargetFollow : public engine::Component {
public:
    bool keepStartingYPosition = false;
    engine::Vec3 followOffset;
    engine::Ref<engine::Entity> followTarget;

    void onStart() override { startingYPosition = entity().position().y; }
    void onUpdate() override;

    static void declareFields(engine::Fields<TargetFollow>& f) {
        f.add("keepStartingYPosition", &TargetFollow::keepStartingYPosition)
            .add("followOffset", &TargetFollow::followOffset)
            .add("followTarget", &TargetFollow::followTarget);
    }

private:
    float startingYPosition = 0;
};

}  // namespace venue
