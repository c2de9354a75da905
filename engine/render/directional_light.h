#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/scene/fields.h"

namespace engine {

class Scene;

// The scene's sun: light travelling along its entity's forward, plus a hemisphere ambient light:
// faces turned up take `ambientColor` (the sky), faces turned down `groundColor` (light thrown
// back by the floor), both at `ambientIntensity`; sides take the mix.
// The renderer uses the first active one; without one it lights the scene from above.
// Intensities are clamped to [0, 4] when read from a scene file.
class DirectionalLight : public Component {
public:
    Color color{1.0f, 0.957f, 0.878f, 1};  // warm white
    float intensity = 0.8f;
    Color ambientColor{0.69f, 0.77f, 0.87f, 1};
    Color groundColor{0.62f, 0.55f, 0.47f, 1};
    float ambientIntensity = 0.45f;

    // The first active and enabled light of the scene, or null.
    static const DirectionalLight* find(const Scene& scene);

    static void declareFields(Fields<DirectionalLight>& f);
};

}  // namespace engine
