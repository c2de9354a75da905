#pragma once

namespace engine {

class ComponentRegistry;

// Every engine component and asset type that scene files may name, and the physics layer names
// they may use in place of numbers.
void registerEngineTypes(ComponentRegistry& registry);

}  // namespace engine
