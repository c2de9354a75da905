#pragma once

#include "engine/scene/component_registry.h"

namespace venue {

// Registers the level framework's component types. The configuration assets it uses are
// src/core's and registered with the game's types.
void registerFrameworkTypes(engine::ComponentRegistry& registry);

}  // namespace venue
