#include "engine/effects/burst_effect.h"

#include "engine/core/entity.h"

namespace engine {

void BurstEffect::Fire(const EffectEvent&) {
    ParticleEmitter* target = emitter ? emitter.get() : entity().getComponent<ParticleEmitter>();
    if (!target) return;
    if (count > 0)
        target->Burst(count);
    else
        target->Burst();
}

void BurstEffect::declareFields(Fields<BurstEffect>& f) {
    declareEffectFields(f);
    f.add("emitter", &BurstEffect::emitter).add("count", &BurstEffect::count);
}

}  // namespace engine
