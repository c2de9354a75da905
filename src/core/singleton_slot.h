#pragma once

#include "engine/core/object.h"
#include "engine/core/scene_system.h"

namespace venue {

// Where a scene keeps its registered instance of T (NonPersistentSingleton,
// PersistentSingleton). The scene owns the slot, so an instance never outlives its scene or
// reaches another scene or game session of the same process; the handle is weak, so it reads
// as empty once its component is destroyed.
template <class T>
struct SingletonSlot : engine::SceneSystem {
    engine::Ref<T> instance;
};

}  // namespace venue
