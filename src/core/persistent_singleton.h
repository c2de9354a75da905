#pragma once

#include "core/singleton_slot.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace venue {

// Like NonPersistentSingleton, but its entity is marked to outlive scene loads and goes at
// quit. The instance is kept by the scene it registered in (scene loads carry no entity over
// yet, so it ends with that scene).
template <class T>
class PersistentSingleton : public engine::Component {
public:
    static T* Instance(const engine::Scene& scene) { return SingletonSlot<T>::instanceIn(scene); }

    void onCreate() final {
        T* self = entity().template getComponent<T>();
        engine::Ref<T>& instance = SingletonSlot<T>::of(scene());
        if (!instance)
            instance = engine::Ref<T>(self);
        else if (instance.get() != self)
            scene().destroy(entity());
        entity().setSurvivesSceneLoad(true);
    }
    void onQuit() override { scene().destroy(entity()); }
};

}  // namespace venue
