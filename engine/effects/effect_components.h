#pragma once

#include "engine/scene/component_registry.h"

namespace engine {

// Registers what scene files may place for feedback: ParticleEmitter, the effects (SoundEffect,
// BurstEffect, ScalePunchEffect, SpawnEffect), FloatAway and BackgroundMusic.
void registerEffectComponents(ComponentRegistry& registry);

}  // namespace engine
