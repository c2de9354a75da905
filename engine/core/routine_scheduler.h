#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_clock.h"

namespace engine {

class Component;
class Entity;

// Runs the routines of a scene. A routine belongs to the component that started it and ends
// when that component's entity is destroyed or becomes inactive. A routine that runs code of
// other objects (a member coroutine of another component) names them when it starts: it ends,
// unresumed, as soon as any of them is destroyed, so its frame never reaches a freed object.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const SceneClock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait, then keeps it until it ends. A routine
    // for an inactive entity is dropped unrun.
    void start(Routine routine, Component& owner, std::vector<Ref<Object>> touches = {});
    // Resumes every routine whose wait has ended (routines started this frame wait for the next).
    void resumeDue();
    // Ends the routines of one component, or of every component of one entity.
    void stopAll(const Component& owner);
    void stopAll(const Entity& entity);

    size_t running() const { return entries_.size(); }
    const SceneClock& clock() const { return clock_; }

private:
    struct Entry {
        Routine::Handle handle;
        Ref<Component> owner;
        const Component* ownerKey;
        const Entity* entity;
        std::vector<Ref<Object>> touches;
        bool stopped = false;
        bool resuming = false;
    };
    bool due(const Entry& e) const;
    static bool touchesGone(const Entry& e);
    void resume(Entry& e);
    void removeFinished();

    const SceneClock& clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    int depth_ = 0;  // nesting of resume calls: entries are compacted only at depth 0
};

}  // namespace engine
