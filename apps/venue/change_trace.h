#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_observer.h"
#include "engine/scene/data_value.h"

namespace engine {
class Component;
class FocusCamera;
class MeshRenderer;
class Scene;
}  // namespace engine

namespace venue {

// A journal of what the camera and the materials did during a run, for the report: every change
// of a focus camera's priority and of a renderer's material, with the scene time of the frame
// at whose end it was seen. The state seen by the first observe() is the baseline; objects that
// appear later take their first sight as theirs.
//
// It follows the scene's events rather than looking at every camera and renderer each frame:
// a newcomer is noted as it is attached and takes its baseline at the next observe(); a change
// marks its object, and observe() compares only the marked ones with what it saw last. Within a
// frame the changes are told cameras first, each list in the order its objects were first seen.
class ChangeTrace : private engine::SceneObserver {
public:
    // After scene.start() and after every frame (a scene loaded since is followed from then on).
    void observe(engine::Scene& scene);

    // [{"t", "event": "priority" | "material", "name": entity name, "value": priority | material
    // id (null for none)}], oldest first.
    engine::DataValue report() const;

private:
    // One watched object, by the order of its first sight; `seen` is the priority or material
    // last seen.
    template <class T, class Seen>
    struct Watched {
        struct Entry {
            engine::Ref<T> object;
            Seen seen;
        };
        std::map<uint64_t, Entry> entries;          // by first sight
        std::unordered_map<const T*, uint64_t> at;  // where each one is listed
        std::set<uint64_t> changed;                 // marked since the last observe()
        std::vector<engine::Ref<T>> newcomers;      // attached since the last observe()

        void mark(const T* object);
        void forget(const T* object);
    };

    void componentAdded(engine::Component& c) override;
    void componentDestroyed(engine::Component& c) override;
    void componentChanged(engine::Component& c, engine::ComponentChange what) override;
    void follow(engine::Scene& scene);
    template <class T, class Seen, class Read, class Tell>
    void settle(Watched<T, Seen>& list, Read read, Tell tell);

    struct Change {
        double t;
        const char* event;
        std::string name;
        engine::DataValue value;
    };

    Watched<engine::FocusCamera, int> cameras_;
    Watched<engine::MeshRenderer, const void*> renderers_;
    uint64_t nextSight_ = 0;
    std::vector<Change> changes_;
};

}  // namespace venue
