#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/scene/fields.h"

namespace venue {

// The picture of a door that the game slides: the preparing room's script moves each door entity
// along its local x to open it. On a child of that entity holding the leaf's model, this shows
// the slide as a swing instead: the leaf turns about a hinge that stays where it was while the
// door was shut, by `openAngle` times the share of `slide` that the door has moved (0 shut, 1
// wide open, clamped), and is moved back by the slide so that only the turn shows.
//
// Only this child changes: the door entity moves as the game has it, at the game's pace, so the
// game's state and reports are those of the sliding door. The child is set only in frames in
// which the door has moved (a one-frame lag behind the game's tween, which moves the door after
// the scene's updates).
//
// Fields: `hinge`, in the door's own space (its parent-relative axes, as the door is unturned);
// `slide`, the door's signed travel along x when open, in metres (not 0); `openAngle`, degrees
// about +y when open (positive swings the +x side towards -z).
class DoorSwing : public engine::Component {
public:
    engine::Vec3 hinge;
    float slide = 0.45f;
    float openAngle = 90;

    static void declareFields(engine::Fields<DoorSwing>& f);

    void onStart() override;
    void onUpdate() override;

private:
    void follow();

    float shutX_ = 0;   // the door's local x while shut
    float shownX_ = 0;  // the door's local x this child was last set for
};

}  // namespace venue
