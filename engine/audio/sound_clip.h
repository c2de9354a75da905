#pragma once

#include <vector>

namespace engine {

// A short mono sound: samples in [-1, 1] at `sampleRate` per second.
struct SoundClip {
    int sampleRate = 22050;
    std::vector<float> samples;

    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

}  // namespace engine
