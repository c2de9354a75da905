/*
 * Keeps a list of playing clips, each with the index of its next sample, and adds them over an
 * optional looping tune. start and setMusic only change this state; mix reads it, moves the
 * indexes on and drops finished voices. Empty clips never enter, so each stored index points at a
 * real sample between calls.
 */
#include "engine/audio/sound_mixer.h"

#include <algorithm>

namespace engine {

void SoundMixer::start(std::shared_ptr<const SoundClip> clip) {
    if (!clip || clip->samples.empty()) return;
    if (voices_.size() >= kMaxVoices) {
        // With 400, 90 and 2000 samples left, the second voice gives up its place, which cuts off
        // the least sound.
        auto nearestEnd = std::min_element(voices_.begin(), voices_.end(), [](auto& a, auto& b) {
            return a.clip->samples.size() - a.next < b.clip->samples.size() - b.next;
        });
        *nearestEnd = {std::move(clip), 0};
        return;
    }
    voices_.push_back({std::move(clip), 0});
}

void SoundMixer::setMusic(std::shared_ptr<const SoundClip> tune, float volume) {
    // The same tune again changes only the volume and plays on from where it is.
    if (tune == music_) {
        musicVolume_ = volume;
        return;
    }
    music_ = tune && !tune->samples.empty() ? std::move(tune) : nullptr;
    musicVolume_ = volume;
    musicNext_ = 0;
}

void SoundMixer::mix(float* out, size_t count) {
    std::fill(out, out + count, 0.0f);
    if (music_) {
        const std::vector<float>& s = music_->samples;
        for (size_t i = 0; i < count; ++i) {
            out[i] += s[musicNext_] * musicVolume_;
            if (++musicNext_ == s.size()) musicNext_ = 0;
        }
    }
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.clip->samples;
        const size_t n = std::min(count, s.size() - v.next);
        for (size_t i = 0; i < n; ++i) out[i] += s[v.next + i];
        v.next += n;
    }
    // Clamping waits until everything is added: 0.8 + 0.7 - 0.9 gives 0.6, while clamping after
    // each voice would give 0.1.
    for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return v.next >= v.clip->samples.size(); }),
                  voices_.end());
}

}  // namespace engine
