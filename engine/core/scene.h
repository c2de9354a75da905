#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component_index.h"
#include "engine/core/entity.h"
#include "engine/core/entity_template.h"
#include "engine/core/frame_timings.h"
#include "engine/core/platform.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_clock.h"
#include "engine/core/scene_observer.h"
#include "engine/core/scene_system.h"
#include "engine/core/tweens.h"

namespace engine {

// Owns the entities of one scene and runs its frame:
// 1. fixed physics steps (systems' fixedStep: step the world, deliver contacts);
// 2. onStart of components that have not started, then every enabled component's onUpdate;
//    then the systems' frameStep;
// 3. tween steps; 4. routines whose wait has ended; 5. deferred destruction.
class Scene {
public:
    explicit Scene(Platform& platform);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Platform& platform() const { return platform_; }
    // The scene's name, as its file gives it ("scene": "boot"); empty for a scene built in code.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Entities. Before start() no hook runs; afterwards a new component runs onCreate and
    // onEnable at once (if its entity is active in the hierarchy) and onStart before its next
    // update.
    Entity& createEntity(std::string name, Entity* parent = nullptr);
    // Instantiates a template at a world position and rotation, under `parent` (may be null).
    Entity& instantiate(const EntityTemplate& tmpl, Vec3 position, Quat rotation,
                        Entity* parent = nullptr);
    Entity& instantiate(const EntityTemplate& tmpl, Entity* parent = nullptr);
    // First entity with this name, preferring one active in the hierarchy.
    Entity* find(std::string_view name) const;
    std::vector<Entity*> findWithTag(std::string_view tag) const;
    const std::vector<std::unique_ptr<Entity>>& entities() const { return entities_; }

    // Every component that is a T and has not begun its destruction, in scene order (entities
    // by creation, then components by attachment), kept up to date as components come and go.
    // The first call for a type builds its list; do not add or destroy a T while walking it.
    template <class T>
    const std::vector<T*>& componentsOf() const {
        const ComponentTypeId id = componentTypeId<T>();
        if (indexes_.size() <= id) indexes_.resize(id + 1);
        if (!indexes_[id]) {
            auto index = std::make_unique<ComponentIndex<T>>();
            for (const auto& e : entities_)
                for (const auto& c : e->components())
                    if (!c->destroying_) index->add(*c);
            indexes_[id] = std::move(index);
            indexed_.push_back(indexes_[id].get());
        }
        return static_cast<const ComponentIndex<T>&>(*indexes_[id]).items();
    }

    // Observers (SceneObserver::watch registers one).
    void addObserver(SceneObserver& observer);
    void removeObserver(SceneObserver& observer);
    // A component tells its observers that a watched property changed.
    void notifyChanged(Component& c, ComponentChange what);

    // The next number of the creation order of entities and components.
    uint64_t nextSerial() { return ++serial_; }
    // The clock of Entity::placementStamp().
    uint64_t nextPlacementStamp() { return ++placementClock_; }

    // Destruction takes effect at the end of the frame.
    void destroy(Entity& entity);
    void destroy(Component& component);

    // Runs the creation steps of everything active in the scene.
    void start();
    bool started() const { return started_; }
    // Steps one frame of `dt` seconds.
    void update(float dt);
    // Runs every onQuit hook and asks the application to quit. Only the first call does so.
    void quit();
    bool quitRan() const { return quitRan_; }

    // Time.
    double time() const { return clock_.now; }
    long frameCount() const { return clock_.frame; }
    float deltaTime() const { return deltaTime_; }
    float fixedStep() const { return fixedStep_; }
    void setFixedStep(float step) { fixedStep_ = step; }
    const SceneClock& clock() const { return clock_; }

    // Where the phases of each frame are timed; null (the default) times nothing.
    void setTimings(FrameTimings* timings) { timings_ = timings; }
    FrameTimings* timings() const { return timings_; }

    Tweens& tweens() { return tweens_; }
    RoutineScheduler& routines() { return routines_; }

    // A scene service, created on first use.
    template <class T>
    T& system() {
        auto it = systems_.find(std::type_index(typeid(T)));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>();
        T& s = *owned;
        systems_.emplace(std::type_index(typeid(T)), std::move(owned));
        systemOrder_.push_back(&s);
        return s;
    }
    template <class T>
    T* findSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Number of entities waiting for the end-of-frame destruction.
    size_t pendingDestructionCount() const { return pendingEntities_.size(); }

private:
    friend class Entity;
    friend class Component;

    void componentAttached(Component& c);
    void enableNow(Component& c);         // runs onEnable and tells the observers
    void disableNow(Component& c);        // runs onDisable and tells the observers
    void beginDestruction(Component& c);  // marks it, leaves the indexes, tells the observers
    template <class Fn>
    void tellObservers(Fn fn) {
        for (size_t i = 0; i < observers_.size(); ++i)
            if (SceneObserver* o = observers_[i]) fn(*o);
    }
    void activate(Component& c);  // entity became active in the hierarchy
    void deactivate(Component& c);
    void enableChanged(Component& c);
    void runCreate(Component& c);
    void runStart(Component& c);
    void runPendingStarts();
    void runUpdates();
    void destroyPending();
    void mergeAttached();
    void finishConstruction();
    void runDestroyHooks(Entity& e, std::vector<Entity*>& doomed);
    void destroyComponentNow(Component& c);
    void markDestroyed(Entity& e);
    void destroyAll();

    Platform& platform_;
    std::string name_;
    SceneClock clock_;
    float deltaTime_ = 0;
    float fixedStep_ = 0.02f;
    double physicsAccumulator_ = 0;
    bool started_ = false;
    bool quitRan_ = false;
    int constructing_ = 0;  // >0 while a template builds: hooks wait until it is done
    std::vector<Component*> constructed_;

    std::vector<std::unique_ptr<Entity>> entities_;
    std::vector<Component*> components_;  // scene order, stable-sorted by execution order
    std::vector<Component*> attached_;    // added since the last merge into components_
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Entity>> pendingEntities_;
    std::vector<Ref<Component>> pendingComponents_;

    Tweens tweens_;
    RoutineScheduler routines_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemOrder_;

    FrameTimings* timings_ = nullptr;
    uint64_t serial_ = 0;
    uint64_t placementClock_ = 0;
    // Built on first ask, also of a const scene.
    mutable std::vector<std::unique_ptr<ComponentIndexBase>> indexes_;  // by component type id
    mutable std::vector<ComponentIndexBase*> indexed_;                  // the ones built
    std::vector<SceneObserver*> observers_;                             // null: removed
};

}  // namespace engine
