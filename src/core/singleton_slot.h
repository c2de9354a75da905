#pragma once

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_system.h"

namespace venue {

// Where a scene keeps its registered instance of T (NonPersistentSingleton,
// PersistentSingleton). The scene owns the slot, so an instance never outlives its scene or
// reaches another scene or game session of the same process; the handle is weak, so it reads
// as empty once its component is destroyed.
template <class T>
struct SingletonSlot : engine::SceneSystem {
    engine::Ref<T> instance;

    // The scene's instance; null before any registration and once it is destroyed.
    static T* instanceIn(const engine::Scene& scene) {
        const SingletonSlot* slot = scene.findSystem<SingletonSlot>();
        return slot ? slot->instance.get() : nullptr;
    }
    // The scene's registration, to set.
    static engine::Ref<T>& of(engine::Scene& scene) {
        return scene.system<SingletonSlot>().instance;
    }
};

}  // namespace venue
