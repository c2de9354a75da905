#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/object.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/scene/fields.h"

namespace venue {

// A mouse that scurries about: its lead point `itsTarget` runs to random spots near the four
// corners of a small rectangle around their common parent's origin, and the mouse chases the
// lead point, a little slower, turning at most 180 degrees a second so that its local +x axis
// (its nose) points the way it runs. All positions are local to that parent.
//
// Without its lead point (never set, or destroyed) the mouse stands still. Standing on the
// lead point it keeps its facing.
class MouseBrainScript : public engine::Component {
public:
    engine::Ref<engine::Entity> itsTarget;
    float targetSpeed = 1.15f;  // the lead point's, units per second
    float mouseSpeed = 1.0f;    // the mouse's, units per second

    static void declareFields(engine::Fields<MouseBrainScript>& f) {
        f.add("itsTarget", &MouseBrainScript::itsTarget)
            .add("targetSpeed", &MouseBrainScript::targetSpeed)
            .add("mouseSpeed", &MouseBrainScript::mouseSpeed);
    }

    // The spot the lead point runs to, local to the parent.
    engine::Vec3 spot() const { return targetPosition; }

    void onStart() override;
    void onUpdate() override;

private:
    static constexpr float kTurnDegreesPerSecond = 180.0f;
    static constexpr float kSpotReached = 0.05f;

    void PointSelectionForTargetCoroutine();

    engine::Vec2 xMinMax{1.2f, 1.6f};  // distance of a spot from the origin along x
    engine::Vec2 zMinMax{0.6f, 0.9f};  // and along z
    engine::Vec3 targetPosition;
    bool isPointSelectionReady = false;  // cleared at each choice; nothing reads it
};

}  // namespace venue
