/*
 * Ties the two type names written in scene files to their C++ classes, so files depend on these
 * exact strings.
 */
#include "engine/animation/animation_components.h"

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"

namespace engine {

void registerAnimationComponents(ComponentRegistry& registry) {
    registry.addComponent<Animator>("Animator");
    registry.addAsset<AnimatorController>("AnimatorController");
}

}  // namespace engine
