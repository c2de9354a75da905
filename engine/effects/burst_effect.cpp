/*
 * Turns a fired effect event into one particle burst on the chosen emitter.
 */
#include "engine/effects/burst_effect.h"

#include "engine/core/entity.h"

namespace engine {

void BurstEffect::react(const EffectEvent&) {
    ParticleEmitter* target = emitter ? emitter.get() : entity().getComponent<ParticleEmitter>();
    if (!target) return;
    // A negative count also falls back to the emitter's own burstCount.
    if (count > 0)
        target->burst(count);
    else
        target->burst();
}

void BurstEffect::declareFields(Fields<BurstEffect>& f) {
    declareEffectFields(f);
    f.add("emitter", &BurstEffect::emitter).add("count", &BurstEffect::count);
}

}  // namespace engine
