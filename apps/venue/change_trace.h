#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/data_value.h"

namespace engine {
class FocusCamera;
class MeshRenderer;
class Scene;
}  // namespace engine

namespace venue {

// A journal of what the camera and the materials did during a run, for the report: every change
// of a focus camera's priority and of a renderer's material, with the scene time of the frame
// at whose end it was seen. The state seen by the first observe() is the baseline; objects that
// appear later take their first sight as theirs.
class ChangeTrace {
public:
    // After scene.start() and after every frame.
    void observe(engine::Scene& scene);

    // [{"t", "event": "priority" | "material", "name": entity name, "value": priority | material
    // id (null for none)}], oldest first.
    engine::DataValue report() const;

private:
    struct Camera {
        engine::Ref<engine::FocusCamera> camera;
        const engine::Lifeline* life;
        int priority;
    };
    struct Renderer {
        engine::Ref<engine::MeshRenderer> renderer;
        const engine::Lifeline* life;
        const void* material;
    };
    template <class List>
    void forgetDestroyed(List& list);
    struct Change {
        double t;
        const char* event;
        std::string name;
        engine::DataValue value;
    };

    // What has its baseline, by lifeline: the handles above keep each lifeline, so an address
    // is never reused for another object while it is listed here.
    std::unordered_set<const engine::Lifeline*> known_;
    std::vector<Camera> cameras_;
    std::vector<Renderer> renderers_;
    std::vector<Change> changes_;
};

}  // namespace venue
