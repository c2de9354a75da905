#pragma once

#include <cstdint>
#include <limits>

namespace engine {

// a + b, held at the limits of int32 instead of overflowing: totals and prices come from stored
// records and designer data, so any value may meet any other.
inline int32_t addSaturating(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + int64_t{b};
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

// a - b, held at the limits of int32 likewise.
inline int32_t subtractSaturating(int32_t a, int32_t b) {
    const int64_t difference = int64_t{a} - int64_t{b};
    if (difference > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (difference < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(difference);
}

}  // namespace engine
