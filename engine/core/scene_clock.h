#pragma once

namespace engine {

// The one clock that tweens and routine waits are measured on, with one comparison, so that a
// tween and a wait of equal length started in the same step end in the same frame.
struct SceneClock {
    double now = 0;  // seconds since the scene started
    long frame = 0;  // frames stepped so far

    // True once `length` seconds have passed since `start`. The small tolerance absorbs the
    // rounding of summed frame lengths (3 x 1/60 must reach 0.05).
    bool reached(double start, double length) const { return now - start >= length - 1e-6; }
};

}  // namespace engine
