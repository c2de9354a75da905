#include "engine/animation/animation_components.h"

#include "engine/animation/animator.h"

namespace engine {

void registerAnimationComponents(ComponentRegistry& registry) {
    registry.addComponent<Animator>("Animator");
}

}  // namespace engine
