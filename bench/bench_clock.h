#pragma once

// Wall time for the benchmarks that time phases inside one iteration (start-up, scaled venues).

#include <chrono>

namespace venue::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace venue::bench
