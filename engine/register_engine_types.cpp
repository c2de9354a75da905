/*
 * Fills one component registry by calling seven registration functions in turn, then installs the
 * lookup that turns a physics layer name into its number.
 */
#include "engine/register_engine_types.h"

#include "engine/animation/animation_components.h"
#include "engine/camera/camera_components.h"
#include "engine/effects/effect_components.h"
#include "engine/navigation/register_navigation.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/render_components.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/ui_components.h"

namespace engine {

void registerEngineTypes(ComponentRegistry& registry) {
    registerPhysicsComponents(registry);
    registerNavigationTypes(registry);
    registerAnimationComponents(registry);
    registerCameraComponents(registry);
    registerRenderComponents(registry);
    registerUiComponents(registry);
    registerEffectComponents(registry);
    registry.setLayerLookup(
        [layers = PhysicsLayers()](const std::string& name) -> std::optional<int> {
            const int layer = layers.layer(name);
            // A negative number means an unknown name; nullopt keeps that apart from layer 0,
            // which passes.
            if (layer < 0) return std::nullopt;
            return layer;
        });
}

}  // namespace engine
