#pragma once

#include "engine/effects/effect.h"
#include "engine/effects/particle_emitter.h"

namespace engine {

// Bursts a particle emitter (its entity's own when `emitter` is not set) when its trigger fires:
// `count` particles, or the emitter's burstCount when `count` is 0.
class BurstEffect : public Effect {
public:
    Ref<ParticleEmitter> emitter;
    int count = 0;

    static void declareFields(Fields<BurstEffect>& f);

protected:
    void react(const EffectEvent& event) override;
};

}  // namespace engine
