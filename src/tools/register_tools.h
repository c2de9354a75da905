#pragma once

#include "engine/scene/component_registry.h"

namespace venue {

// The developer tools and stand-alone extras that scene files may name.
void registerToolTypes(engine::ComponentRegistry& registry);

}  // namespace venue
