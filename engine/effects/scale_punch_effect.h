#pragma once

#include "engine/effects/effect.h"
#include "engine/math/vec3.h"

namespace engine {

// Changes its entity's scale for a moment when its trigger fires, about the scale the entity had
// when the effect was created (so punches that overlap never add up):
// - Punch: swells by `amount` (0.25: a quarter) and settles back with a small wobble;
// - GrowIn: grows from nothing to its scale, overshooting by about `amount` on the way;
// - Hop: lifts by `amount` metres and lands again (a guest sitting down); it moves the entity
//   relative to wherever it is, so a placement made after creation is kept.
// `delay` seconds pass first (GrowIn holds the entity at nothing meanwhile). It acts on its own
// entity, or on `target` (the start button, punched when its pad fills).
class ScalePunchEffect : public Effect {
public:
    enum class Mode { Punch, GrowIn, Hop };

    Mode mode = Mode::Punch;
    float amount = 0.25f;
    float duration = 0.3f;
    float delay = 0;
    Ref<Entity> target;

    void onCreate() override;

    static void declareFields(Fields<ScalePunchEffect>& f);
    // The shape of each mode over progress t in [0, 1]: 0 at rest (GrowIn: -1 at t = 0).
    static float curve(Mode mode, float t, float amount);

protected:
    void react(const EffectEvent& event) override;

private:
    Entity& acted() const { return target ? *target : entity(); }

    Vec3 restScale_ = Vec3::one();
};

}  // namespace engine
