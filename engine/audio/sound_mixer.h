#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/sound_clip.h"

namespace engine {

// Sums the sounds that are playing into one mono stream, a block at a time. A sound plays from
// its first sample to its last and is then dropped; at most kMaxVoices play at once (a new one
// beyond that replaces the one nearest its end). Under them a tune may loop at a volume. The sum
// is clamped to [-1, 1].
class SoundMixer {
public:
    static constexpr size_t kMaxVoices = 16;

    void start(std::shared_ptr<const SoundClip> clip);
    // Writes the next `count` samples into `out`.
    void mix(float* out, size_t count);
    size_t playing() const { return voices_.size(); }
    // Null stops the tune; a new tune starts from its beginning.
    void setMusic(std::shared_ptr<const SoundClip> tune, float volume);
    bool hasMusic() const { return music_ != nullptr; }

private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        size_t next = 0;
    };
    std::vector<Voice> voices_;
    std::shared_ptr<const SoundClip> music_;
    float musicVolume_ = 0;
    size_t musicNext_ = 0;
};

}  // namespace engine
