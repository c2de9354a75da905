/*
 * Hands one looping tune to the platform's audio while the component is enabled, and lets a key
 * mute it. Enabling passes tune and volume once; the update only watches the key.
 */
#include "engine/effects/background_music.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace engine {

void BackgroundMusic::onEnable() {
    if (tune) scene().platform().audio.setMusic(tune->source, volume);
}

void BackgroundMusic::onUpdate() {
    Platform& platform = scene().platform();
    // An empty key name turns the switch off. The muted state is read back from the audio, not
    // kept here.
    if (!muteKey.empty() && platform.input.keyDown(muteKey))
        platform.audio.setMusicMuted(!platform.audio.musicMuted());
}

void BackgroundMusic::onDisable() {
    scene().platform().audio.setMusic(nullptr, 0);
}

void BackgroundMusic::declareFields(Fields<BackgroundMusic>& f) {
    f.add("tune", &BackgroundMusic::tune)
        .add<float>("volume",
                    [](BackgroundMusic& m, const float& v) {
                        // NaN fails both comparisons, so this form refuses it too.
                        if (!(v >= 0 && v <= 1)) {
                            return Status::failure("must lie between 0 and 1");
                        }
                        m.volume = v;
                        return Status::success();
                    })
        .atLeast(0)
        .atMost(1)
        .readFrom(&BackgroundMusic::volume)
        .add("muteKey", &BackgroundMusic::muteKey);
}

}  // namespace engine
