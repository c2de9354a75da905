#pragma once

#include "core/singleton_slot.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace venue {

// A component with one scene-wide instance, reachable as T::Instance(scene). The instance
// belongs to its scene: it reads as empty once its component is destroyed (with its scene, for
// example), and a scene loaded later, or another game session, starts with none. A second
// component of the same type in the scene removes its whole entity.
template <class T>
class NonPersistentSingleton : public engine::Component {
public:
    static T* Instance(const engine::Scene& scene) { return SingletonSlot<T>::instanceIn(scene); }

    // Overrides call this first, then do their own work.
    void onCreate() override { registerInstance(); }

protected:
    void registerInstance() {
        T* self = entity().template getComponent<T>();
        engine::Ref<T>& instance = SingletonSlot<T>::of(scene());
        if (!instance) {
            instance = engine::Ref<T>(self);
            return;
        }
        // A duplicate: its entity goes at the end of the frame; the override's own work still runs.
        if (instance.get() != self) scene().destroy(entity());
    }
};

}  // namespace venue
