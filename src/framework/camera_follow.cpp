/*
 * Places the entity at FollowObject's position plus an offset captured once at start, ignoring
 * rotation.
 */
#include "framework/camera_follow.h"

namespace venue {

void CameraFollow::onStart() {
    if (FollowObject) dist = entity().position() - FollowObject->position();
}

void CameraFollow::onUpdate() {
    if (isFollowing && FollowObject) entity().setPosition(FollowObject->position() + dist);
}

}  // namespace venue
