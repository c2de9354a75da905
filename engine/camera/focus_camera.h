#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vec3.h"
#include "engine/scene/fields.h"

namespace engine {

class Entity;

// A virtual camera: a pose (its entity's) that the main camera takes while this is the live
// focus camera, the active one with the highest priority (CameraDirector). Optional targets:
// `follow` places its entity at the target's position plus followOffset (world axes), `lookAt`
// turns it towards the target; both are applied each frame before the choice. With
// confineFollow the followed point is the target's position clamped into the box with the
// corners followMin and followMax (world axes, either way round): near the edges of that area
// the view stops and the target walks on across the picture.
class FocusCamera : public Component {
public:
    Ref<Entity> follow;
    Vec3 followOffset;
    bool confineFollow = false;
    Vec3 followMin;
    Vec3 followMax;
    Ref<Entity> lookAt;
    float fieldOfView = 60;  // given to the main camera while live

    int priority() const { return priority_; }
    // A change of priority counts as raising it: among equal priorities the camera changed or
    // enabled most recently wins.
    void setPriority(int priority);
    // When it last changed priority or was enabled, in the director's order.
    long activationStamp() const { return stamp_; }
    bool isLive() const;

    // Places its entity by its targets.
    void updatePose();
    // Where the camera follows `target` to: its position, clamped while confineFollow.
    Vec3 followedPoint(const Entity& target) const;

    void onEnable() override;
    void onDisable() override;

    static void declareFields(Fields<FocusCamera>& f);

private:
    int priority_ = 10;
    long stamp_ = 0;
};

}  // namespace engine
