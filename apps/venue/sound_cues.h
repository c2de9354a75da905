#pragma once

#include "engine/core/scene_system.h"

namespace venue {

// The player's sound switch. What the game sounds like is content: SoundEffect components on the
// entities that make each sound (the money label, the pay spots' price labels, a chair's landing
// mark, a seated guest, the room's confetti), playing the files of content/sounds/; nothing here
// watches the game. The mute key switches every sound, the music too, off and on again.
class SoundCues : public engine::SceneSystem {
public:
    static constexpr const char* kMuteKey = "M";
    // The rate the device is opened at; sounds of other rates are resampled.
    static constexpr int kDeviceRate = 22050;

    void frameStep(engine::Scene& scene, float dt) override;
};

}  // namespace venue
