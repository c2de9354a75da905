#pragma once

#include <memory>

#include "engine/audio/sound_clip.h"

namespace engine {

// Where sounds are heard: a device backend of a windowed shell. Everything runs on the main
// thread: start() hands over a sound, pump() (once per frame) feeds the device.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // `pitch` > 0 scales the playback speed.
    virtual void start(std::shared_ptr<const SoundClip> clip, float pitch) = 0;
    // A tune looped under the sounds at `volume`; null stops it.
    virtual void setMusic(std::shared_ptr<const SoundClip> /*tune*/, float /*volume*/) {}
    virtual void pump() = 0;
};

}  // namespace engine
