#pragma once

#include "engine/audio/sound.h"
#include "engine/effects/effect.h"

namespace engine {

// Plays a content sound when its trigger fires. A run of plays close together climbs in pitch:
// each play within `runGap` seconds of the last is `pitchStep` higher, up to `pitchMax`; a pause
// starts again at 1. Recorded by the sound's id (Audio::played).
class SoundEffect : public Effect {
public:
    Ref<Sound> sound;
    float pitchStep = 0;
    float pitchMax = 1;
    float runGap = 0.3f;

    float lastPitch() const { return pitch_; }

    static void declareFields(Fields<SoundEffect>& f);

protected:
    void react(const EffectEvent& event) override;

private:
    float pitch_ = 1;
    double lastAt_ = -1e9;
};

}  // namespace engine
