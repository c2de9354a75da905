#pragma once

#include <string>

#include "engine/effects/effect.h"
#include "engine/math/vec3.h"

namespace engine {

// Builds a template when its trigger fires, at the top level of the scene, at the world position
// of `at` (its own entity when not set) plus `offset`: a "+10" over the character, a "-10" over a
// pay spot. With `showChange`, the first Text of the new instance reads the change that fired it
// ("+10", "-10"; nothing is built for an event that is no change of a number); `prefix` and
// `suffix` go around it.
class SpawnEffect : public Effect {
public:
    TemplateRef spawn;
    Ref<Entity> at;
    Vec3 offset;
    bool showChange = false;
    std::string prefix, suffix;

    static void declareFields(Fields<SpawnEffect>& f);

protected:
    void react(const EffectEvent& event) override;
};

}  // namespace engine
