#pragma once

#include "engine/scene/component_registry.h"

namespace engine {

// Registers the animation components scene files may name: Animator.
void registerAnimationComponents(ComponentRegistry& registry);

}  // namespace engine
