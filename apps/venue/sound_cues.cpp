/*
 * Flips the platform's mute state when a frame's input reports the mute key down.
 */
#include "apps/venue/sound_cues.h"

#include "engine/core/scene.h"

namespace venue {

void SoundCues::frameStep(engine::Scene& scene, float) {
    engine::Platform& platform = scene.platform();
    if (platform.input.keyDown(kMuteKey)) platform.audio.setMuted(!platform.audio.muted());
}

}  // namespace venue
