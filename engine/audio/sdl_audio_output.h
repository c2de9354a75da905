#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_output.h"
#include "engine/audio/sound_mixer.h"
#include "engine/core/result.h"

namespace engine {

// The default sound device through SDL2's audio queue, mono at a fixed rate. Each pump mixes
// the playing sounds just far enough ahead of the device (kLeadSeconds), on the main thread, so
// no callback runs on another thread. A clip of another rate is resampled when it starts.
class SdlAudioOutput : public AudioOutput {
public:
    static constexpr double kLeadSeconds = 0.05;

    // Null, with `error` set, when there is no device to open.
    static Result<std::unique_ptr<SdlAudioOutput>> open(int sampleRate);
    ~SdlAudioOutput() override;

    void start(std::shared_ptr<const SoundClip> clip, float pitch) override;
    void setMusic(std::shared_ptr<const SoundClip> tune, float volume) override;
    void pump() override;

    int sampleRate() const { return sampleRate_; }
    // Samples handed to the device that it has not played yet.
    size_t queuedSamples() const;

private:
    SdlAudioOutput(uint32_t device, int sampleRate) : device_(device), sampleRate_(sampleRate) {}

    uint32_t device_;
    int sampleRate_;
    SoundMixer mixer_;
};

}  // namespace engine
