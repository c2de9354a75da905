#pragma once

#include "engine/scene/component_registry.h"

namespace engine {

// Registers the animation types scene files may name: the Animator component and the
// AnimatorController asset.
void registerAnimationComponents(ComponentRegistry& registry);

}  // namespace engine
