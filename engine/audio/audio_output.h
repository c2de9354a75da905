#pragma once

#include <memory>

#include "engine/audio/sound_clip.h"

namespace engine {

// Where sounds are heard: a device backend of a windowed shell. Everything runs on the main
// thread: start() hands over a sound, pump() (once per frame) feeds the device.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void start(std::shared_ptr<const SoundClip> clip) = 0;
    virtual void pump() = 0;
};

}  // namespace engine
