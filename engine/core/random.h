#pragma once

#include <cstdint>

namespace engine {

// Seedable random numbers; the same seed gives the same sequence on every platform.
class Random {
public:
    explicit Random(uint64_t seed = 0) { setSeed(seed); }
    void setSeed(uint64_t seed);

    // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    float value();
    uint32_t nextU32();

private:
    uint64_t state_[2];
};

}  // namespace engine
