#pragma once

#include <cstdint>
#include <typeinfo>

namespace engine {

// Names a component class with a small number, so that a lookup by type compares numbers and
// casts only what it has found. Ids are dense, from 0, handed out on first use of each class in
// a process (so they differ between runs: never store them). Every component records the id of
// the class it was created as (Entity::addComponent); whether that class is, or derives from,
// another is asked of the language once per pair of ids and remembered.
using ComponentTypeId = uint32_t;

namespace component_types {
// A fresh id; only componentTypeId<T>() calls it.
ComponentTypeId allocate();
// Whether the class of `concrete` is `wanted` or derives from it; `probe` answers a pair not
// asked before (it casts a component created as `concrete`).
bool isA(ComponentTypeId concrete, ComponentTypeId wanted, bool (*probe)(const void*),
         const void* object);
}  // namespace component_types

template <class T>
ComponentTypeId componentTypeId() {
    static const ComponentTypeId id = component_types::allocate();
    return id;
}

}  // namespace engine
