#include "engine/core/frame_pacer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/contract.h"

namespace engine {
namespace {

// A tick that lands on a frame's boundary counts that frame, though the sum of the elapsed
// times may fall a rounding error short of it.
constexpr double kBoundarySlack = 1e-9;

}  // namespace

FramePacer::FramePacer(double fps, int maxFramesPerTick)
    : frameLength_(1.0 / fps), maxFramesPerTick_(maxFramesPerTick) {
    VENUE_EXPECT(fps > 0 && std::isfinite(fps));
    VENUE_EXPECT(maxFramesPerTick >= 1);
}

int FramePacer::tick(double now) {
    if (!started_) {
        restart(now);
        return 0;
    }
    if (now > last_) owed_ += now - last_;
    last_ = now;
    const double whole = std::floor(owed_ / frameLength_ + kBoundarySlack);
    if (whole >= maxFramesPerTick_) {
        owed_ = std::min(owed_ - maxFramesPerTick_ * frameLength_, frameLength_);
        return maxFramesPerTick_;
    }
    const int frames = static_cast<int>(whole);
    owed_ = std::max(0.0, owed_ - frames * frameLength_);
    return frames;
}

void FramePacer::restart(double now) {
    started_ = true;
    last_ = now;
    owed_ = 0;
}

double FramePacer::untilNextFrame() const {
    return std::max(0.0, frameLength_ - owed_);
}

}  // namespace engine
