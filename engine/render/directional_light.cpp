/*
 * Finds the light that a scene is lit by and declares its scene-file fields. Colours are bound
 * straight to their members, while both intensities go through one helper that checks and caps
 * them.
 */
#include "engine/render/directional_light.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

constexpr float kMaxIntensity = 4;

// Taking the member as a pointer lets one setter and one reader serve both fields: 6 is stored as
// 4, while -1 and NaN are refused.
void addIntensity(Fields<DirectionalLight>& f, const char* name, float DirectionalLight::*member) {
    f.add<float>(name, [member](DirectionalLight& l, const float& v) {
         if (!(v >= 0)) {
             return Status::failure("must not be negative");
         }
         l.*member = std::min(v, kMaxIntensity);
         return Status::success();
     }).atLeast(0);
    f.readFrom([member](const DirectionalLight& l) { return l.*member; });
}

}  // namespace

const DirectionalLight* DirectionalLight::find(const Scene& scene) {
    for (const auto& e : scene.entities()) {
        // A destroyed entity can still be in the list and must not light the scene.
        if (e->destroyed()) continue;
        // A disabled light does not end the search; the next entity is tried.
        if (const DirectionalLight* l = e->getComponent<DirectionalLight>();
            l && l->isActiveAndEnabled())
            return l;
    }
    return nullptr;
}

void DirectionalLight::declareFields(Fields<DirectionalLight>& f) {
    f.add("color", &DirectionalLight::color)
        .add("ambientColor", &DirectionalLight::ambientColor)
        .add("groundColor", &DirectionalLight::groundColor);
    addIntensity(f, "intensity", &DirectionalLight::intensity);
    addIntensity(f, "ambientIntensity", &DirectionalLight::ambientIntensity);
}

}  // namespace engine
