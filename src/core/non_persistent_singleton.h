#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace venue {

// A component with one scene-wide instance, reachable as T::Instance(). The instance reads as
// empty once its component is destroyed (with its scene, for example); a second component of
// the same type removes its whole entity.
template <class T>
class NonPersistentSingleton : public engine::Component {
public:
    static T* Instance() { return instance_.get(); }

    // Overrides call this first, then do their own work.
    void onCreate() override { RegisterInstance(); }

protected:
    void RegisterInstance() {
        T* self = entity().template getComponent<T>();
        if (!instance_) {
            instance_ = engine::Ref<T>(self);
            return;
        }
        // A duplicate: its entity goes at the end of the frame; the override's own work still runs.
        if (instance_.get() != self) scene().destroy(entity());
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace venue
