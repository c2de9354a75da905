/*
 * Builds a list of timed changes in two stages. The component callbacks only file work: they mark
 * a listed object, queue a new one or drop a destroyed one. observe() then runs settle() for
 * cameras and for renderers, which reads the marked objects, appends a change where the value
 * differs, and gives the queued ones a sight number and a baseline. Both kinds share that number
 * sequence and the resulting list, which report() reads without altering it.
 */
#include "apps/venue/change_trace.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/focus_camera.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace venue {
namespace {

using engine::DataValue;

DataValue materialValue(const engine::Material* m) {
    return m ? DataValue::string(m->assetId()) : DataValue();
}

// Newcomers take their place in the order a walk over the scene would meet them.
template <class T>
void sortBySceneOrder(std::vector<engine::Ref<T>>& list) {
    // Every reference is dereferenced here, so empty ones must be gone before the call. Entities
    // compare by serial, and several components on one entity by the order they were attached.
    std::stable_sort(list.begin(), list.end(),
                     [](const engine::Ref<T>& a, const engine::Ref<T>& b) {
                         const uint64_t ea = a->entity().serial(), eb = b->entity().serial();
                         return ea != eb ? ea < eb : a->attachSerial() < b->attachSerial();
                     });
}

}  // namespace

template <class T, class Seen>
void ChangeTrace::Watched<T, Seen>::mark(const T* object) {
    // An object still waiting among the newcomers is not found and needs no mark, as its baseline
    // is read at the next observe() and already includes the change.
    auto it = at.find(object);
    if (it != at.end()) changed.insert(it->second);
}

template <class T, class Seen>
void ChangeTrace::Watched<T, Seen>::forget(const T* object) {
    auto it = at.find(object);
    if (it != at.end()) {
        // The sight number is read through the iterator, so the lookup entry has to be erased
        // last.
        entries.erase(it->second);
        changed.erase(it->second);
        at.erase(it);
    }
    // A component can be destroyed before any observe() has listed it, so the queue is searched as
    // well.
    newcomers.erase(std::remove_if(newcomers.begin(), newcomers.end(),
                                   [object](const engine::Ref<T>& r) { return r.get() == object; }),
                    newcomers.end());
}

void ChangeTrace::componentAdded(engine::Component& c) {
    if (c.is<engine::FocusCamera>())
        cameras_.newcomers.emplace_back(static_cast<engine::FocusCamera*>(&c));
    if (c.is<engine::MeshRenderer>())
        renderers_.newcomers.emplace_back(static_cast<engine::MeshRenderer*>(&c));
}

void ChangeTrace::componentDestroyed(engine::Component& c) {
    if (c.is<engine::FocusCamera>()) cameras_.forget(static_cast<engine::FocusCamera*>(&c));
    if (c.is<engine::MeshRenderer>()) renderers_.forget(static_cast<engine::MeshRenderer*>(&c));
}

void ChangeTrace::componentChanged(engine::Component& c, engine::ComponentChange what) {
    if (what == engine::ComponentChange::CameraPriority && c.is<engine::FocusCamera>())
        cameras_.mark(static_cast<engine::FocusCamera*>(&c));
    if (what == engine::ComponentChange::RendererMaterial && c.is<engine::MeshRenderer>())
        renderers_.mark(static_cast<engine::MeshRenderer*>(&c));
}

// A scene seen for the first time (the first one, or one loaded since): everything in it is new.
void ChangeTrace::follow(engine::Scene& scene) {
    watch(scene);
    for (engine::FocusCamera* cam : scene.componentsOf<engine::FocusCamera>())
        cameras_.newcomers.emplace_back(cam);
    for (engine::MeshRenderer* mr : scene.componentsOf<engine::MeshRenderer>())
        renderers_.newcomers.emplace_back(mr);
}

// The marked objects are compared with what was seen last; then the newcomers take their
// baseline.
template <class T, class Seen, class Read, class Tell>
void ChangeTrace::settle(Watched<T, Seen>& list, Read read, Tell tell) {
    // The set holds sight numbers in ascending order, so changes come out by first sight, and an
    // object marked several times is read once.
    for (uint64_t sight : list.changed) {
        auto it = list.entries.find(sight);
        if (it == list.entries.end() || !it->second.object) continue;
        T& object = *it->second.object;
        const Seen now = read(object);
        // Only the value at the end of the frame counts: a priority going 10, 20, 10 between two
        // calls leaves no change.
        if (now != it->second.seen) {
            it->second.seen = now;
            tell(object, now);
        }
    }
    list.changed.clear();
    std::vector<engine::Ref<T>> fresh = std::move(list.newcomers);
    list.newcomers.clear();
    // References whose object is gone are dropped first, because the sort and the baseline read
    // both dereference them.
    fresh.erase(
        std::remove_if(fresh.begin(), fresh.end(), [](const engine::Ref<T>& r) { return !r; }),
        fresh.end());
    sortBySceneOrder(fresh);
    for (const engine::Ref<T>& r : fresh) {
        // An object queued twice keeps its first number and baseline; a second pass would add an
        // entry that the lookup never points to.
        if (list.at.count(r.get())) continue;
        // With three cameras and two renderers at the first call, the cameras get 0 to 2 and the
        // renderers 3 and 4.
        const uint64_t sight = nextSight_++;
        list.at.emplace(r.get(), sight);
        list.entries.emplace(sight, typename Watched<T, Seen>::Entry{r, read(*r)});
    }
}

void ChangeTrace::observe(engine::Scene& scene) {
    if (watched() != &scene) follow(scene);
    const double t = scene.time();
    settle(
        cameras_, [](const engine::FocusCamera& c) { return c.priority(); },
        [&](const engine::FocusCamera& c, int priority) {
            changes_.push_back({t, "priority", c.entity().name(), DataValue::number(priority)});
        });
    // Materials are compared by address, so a swap between two material objects is recorded even
    // if their asset ids are equal.
    settle(
        renderers_,
        [](const engine::MeshRenderer& r) { return static_cast<const void*>(r.material()); },
        [&](const engine::MeshRenderer& r, const void*) {
            changes_.push_back({t, "material", r.entity().name(), materialValue(r.material())});
        });
}

DataValue ChangeTrace::report() const {
    std::vector<DataValue> items;
    // Times are rounded to four decimals: 1.23456 becomes 12345.6, then 12346, and is written as
    // 1.2346.
    for (const Change& c : changes_)
        items.push_back(DataValue::object({{"t", DataValue::number(std::round(c.t * 1e4) / 1e4)},
                                           {"event", DataValue::string(c.event)},
                                           {"name", DataValue::string(c.name)},
                                           {"value", c.value}}));
    return DataValue::array(std::move(items));
}

}  // namespace venue
