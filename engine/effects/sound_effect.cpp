/*
 * Plays a sound per event and carries the pitch and time of the last play from one react call to
 * the next.
 */
#include "engine/effects/sound_effect.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace engine {

void SoundEffect::react(const EffectEvent&) {
    if (!sound) return;
    const double now = scene().time();
    const bool inRun = now - lastAt_ <= static_cast<double>(runGap);
    // The cap cannot drop below 1. With pitchStep 0.1 and pitchMax 1.25, a run plays at 1, 1.1,
    // 1.2, 1.25 and stays there.
    pitch_ = inRun ? std::min(pitch_ + pitchStep, std::max(pitchMax, 1.0f)) : 1.0f;
    lastAt_ = now;
    scene().platform().audio.play(sound->assetId(), sound->source, pitch_);
}

void SoundEffect::declareFields(Fields<SoundEffect>& f) {
    declareEffectFields(f);
    f.add("sound", &SoundEffect::sound)
        .required()
        .add("pitchStep", &SoundEffect::pitchStep)
        .add("pitchMax", &SoundEffect::pitchMax)
        .add("runGap", &SoundEffect::runGap)
        .check([](const SoundEffect& e) {
            if (e.sound) return Status::success();
            return Status::failure("field \"sound\": no sound given");
        });
}

}  // namespace engine
