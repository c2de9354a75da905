/*
 * Ties the names scene files use to the component classes of the effects, in one call on the
 * registry.
 */
#include "engine/effects/effect_components.h"

#include "engine/effects/background_music.h"
#include "engine/effects/burst_effect.h"
#include "engine/effects/float_away.h"
#include "engine/effects/particle_emitter.h"
#include "engine/effects/scale_punch_effect.h"
#include "engine/effects/sound_effect.h"
#include "engine/effects/spawn_effect.h"

namespace engine {

void registerEffectComponents(ComponentRegistry& registry) {
    // Renaming a string breaks the files that use it. Effect itself is not listed: its pure
    // virtual react() makes it abstract.
    registry.addComponent<ParticleEmitter>("ParticleEmitter");
    registry.addComponent<SoundEffect>("SoundEffect");
    registry.addComponent<BurstEffect>("BurstEffect");
    registry.addComponent<ScalePunchEffect>("ScalePunchEffect");
    registry.addComponent<SpawnEffect>("SpawnEffect");
    registry.addComponent<FloatAway>("FloatAway");
    registry.addComponent<BackgroundMusic>("BackgroundMusic");
}

}  // namespace engine
