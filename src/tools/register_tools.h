#pragma once

#include "engine/scene/component_registry.h"

namespace venue {

// Registers the developer tools and stand-alone extras scene files may name.
void registerToolTypes(engine::ComponentRegistry& registry);

}  // namespace venue
