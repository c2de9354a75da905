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

}  // namespace

// Destroyed objects leave the lists (money pieces come and go by the hundred).
template <class List>
void ChangeTrace::forgetDestroyed(List& list) {
    auto gone = std::remove_if(list.begin(), list.end(), [this](const auto& w) {
        if (w.life->object) return false;
        known_.erase(w.life);
        return true;
    });
    list.erase(gone, list.end());
}

void ChangeTrace::observe(engine::Scene& scene) {
    const double t = scene.time();
    for (Camera& c : cameras_)
        if (c.camera && c.camera->priority() != c.priority) {
            c.priority = c.camera->priority();
            changes_.push_back(
                {t, "priority", c.camera->entity().name(), DataValue::number(c.priority)});
        }
    for (Renderer& r : renderers_)
        if (r.renderer && r.renderer->material() != r.material) {
            r.material = r.renderer->material();
            changes_.push_back({t, "material", r.renderer->entity().name(),
                                materialValue(r.renderer->material())});
        }
    forgetDestroyed(cameras_);
    forgetDestroyed(renderers_);
    // Newcomers (and the whole scene at the first call) set their baseline.
    for (const auto& e : scene.entities()) {
        for (engine::FocusCamera* cam : e->getComponents<engine::FocusCamera>())
            if (known_.insert(cam->lifeline().get()).second)
                cameras_.push_back({engine::Ref<engine::FocusCamera>(cam), cam->lifeline().get(),
                                    cam->priority()});
        for (engine::MeshRenderer* mr : e->getComponents<engine::MeshRenderer>())
            if (known_.insert(mr->lifeline().get()).second)
                renderers_.push_back(
                    {engine::Ref<engine::MeshRenderer>(mr), mr->lifeline().get(), mr->material()});
    }
}

DataValue ChangeTrace::report() const {
    std::vector<DataValue> items;
    for (const Change& c : changes_)
        items.push_back(DataValue::object({{"t", DataValue::number(std::round(c.t * 1e4) / 1e4)},
                                           {"event", DataValue::string(c.event)},
                                           {"name", DataValue::string(c.name)},
                                           {"value", c.value}}));
    return DataValue::array(std::move(items));
}

}  // namespace venue
