/*
 * Recomputes the entity's position from its target on each update, and leaves it in place when
 * there is no target.
 */
#include "framework/target_follow.h"

namespace venue {

void TargetFollow::onUpdate() {
    if (!followTarget) return;
    const engine::Vec3 target = followTarget->position();
    if (keepStartingYPosition)
        entity().setPosition(
            {target.x + followOffset.x, startingYPosition, target.z + followOffset.z});
    else
        entity().setPosition(target + followOffset);
}

}  // namespace venue
