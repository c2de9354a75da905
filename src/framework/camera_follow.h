#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/math/vec3.h"
#include "engine/scene/fields.h"

namespace venue {

// Keeps the distance to FollowObject it had at its first frame while isFollowing; clearing it
// freezes the entity, setting it again snaps back to the kept distance.
class CameraFollow : public engine::Component {
public:
    bool isFollowing = true;
    engine::Ref<engine::Entity> FollowObject;

    void onStart() override;
    void onUpdate() override;

    static void declareFields(engine::Fields<CameraFollow>& f) {
        f.add("isFollowing", &CameraFollow::isFollowing)
            .add("FollowObject", &CameraFollow::FollowObject);
    }

private:
    engine::Vec3 dist;
};

}  // namespace venue
