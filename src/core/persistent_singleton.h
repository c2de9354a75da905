#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace venue {

// Like NonPersistentSingleton, but its entity outlives scene loads and goes at quit.
template <class T>
class PersistentSingleton : public engine::Component {
public:
    static T* Instance() { return instance_.get(); }

    void onCreate() final {
        T* self = entity().template getComponent<T>();
        if (!instance_)
            instance_ = engine::Ref<T>(self);
        else if (instance_.get() != self)
            scene().destroy(entity());
        entity().setSurvivesSceneLoad(true);
    }
    void onQuit() override { scene().destroy(entity()); }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace venue
