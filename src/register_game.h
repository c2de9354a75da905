#pragma once

#include "engine/scene/component_registry.h"

namespace venue {

// Every game type that scene and asset files may name.
void registerGameTypes(engine::ComponentRegistry& registry);

}  // namespace venue
