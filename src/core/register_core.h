#pragma once

#include "engine/scene/component_registry.h"

namespace venue {

// The game-core types that scene and asset files may name.
void registerCoreTypes(engine::ComponentRegistry& registry);

}  // namespace venue
