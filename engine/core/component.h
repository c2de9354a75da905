#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;
class Entity;
class Scene;

// Behaviour attached to an entity. The scene calls the hooks:
// - onCreate: first creation step (when the entity is first active in the hierarchy);
// - onEnable / onDisable: whenever the component becomes active and enabled, or stops being so;
// - onStart: second creation step, before the component's first update;
// - onUpdate: once per frame while active and enabled;
// - onDestroy: when the component or its entity is destroyed (only if onCreate ran);
// - onQuit: when the application quits;
// - onContact*: trigger contacts of a collider on this entity, once per physics step.
class Component : public Object {
public:
    ~Component() override;

    Entity& entity() const { return *entity_; }
    // On an entity (a component is not between its construction and addComponent's return).
    bool attached() const { return entity_ != nullptr; }
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an entity that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Frame time step; inside a contact hook, the physics step's length.
    float deltaTime() const;

    // Starts a routine run by this component; it ends with this entity's destruction or
    // deactivation (and does not run at all while the entity is inactive).
    void startRoutine(Routine routine);
    // The same for a routine that runs code of, or acts on, other objects (a member coroutine of
    // another component, a chair it shrinks): it also ends, before its next step, once any of
    // `touches` reads empty, so it never runs into a destroyed object.
    void startRoutine(Routine routine, std::vector<Ref<Object>> touches);
    void stopAllRoutines();
    // Calls `fn` after `delay` seconds, as a routine of this component.
    void invokeAfter(float delay, std::function<void()> fn);

    // Whether this component is a T (its class or one it derives from): an id compare, and for
    // a base class a remembered answer, with no cast.
    template <class T>
    bool is() const {
        static_assert(std::is_base_of_v<Component, T>, "only component classes have type ids");
        const ComponentTypeId wanted = componentTypeId<T>();
        return typeId_ == wanted ||
               component_types::isA(typeId_, wanted, &probeIs<T>, static_cast<const void*>(this));
    }
    // The id of the class this component was created as.
    ComponentTypeId typeId() const { return typeId_; }
    // Attachment order within the scene.
    uint64_t attachSerial() const { return serial_; }

    // Lower runs earlier in every creation step and frame step (notification hubs come first).
    virtual int executionOrder() const { return 0; }

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onQuit() {}
    virtual void onContactEnter(Collider& /*other*/) {}
    virtual void onContactStay(Collider& /*other*/) {}
    virtual void onContactExit(Collider& /*other*/) {}

private:
    friend class Entity;
    friend class Scene;

    template <class T>
    static bool probeIs(const void* self) {
        return dynamic_cast<const T*>(static_cast<const Component*>(self)) != nullptr;
    }

    Entity* entity_ = nullptr;
    ComponentTypeId typeId_ = 0;
    uint64_t serial_ = 0;  // attachment order within the scene
    bool enabled_ = true;
    bool created_ = false;  // onCreate ran
    bool started_ = false;  // onStart ran
    bool live_ = false;     // onEnable ran without a matching onDisable
    bool destroying_ = false;
};

}  // namespace engine
