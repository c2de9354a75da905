#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/sound_clip.h"

namespace engine {

// Sums the sounds that are playing into one mono stream, a block at a time. A sound plays from
// its first sample to its last and is then dropped; at most kMaxVoices play at once (a new one
// beyond that replaces the one nearest its end). The sum is clamped to [-1, 1].
class SoundMixer {
public:
    static constexpr size_t kMaxVoices = 16;

    void start(std::shared_ptr<const SoundClip> clip);
    // Writes the next `count` samples into `out`.
    void mix(float* out, size_t count);
    size_t playing() const { return voices_.size(); }

private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        size_t next = 0;
    };
    std::vector<Voice> voices_;
};

}  // namespace engine
