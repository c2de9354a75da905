#include "engine/core/frame_pacer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::FramePacer;

namespace {

constexpr double kDisplayFrame = 1.0 / 60.0;

struct PacerCase {
    std::string name;
    int maxFramesPerTick;
    std::vector<double> ticks;  // clock readings, seconds
    std::vector<int> due;       // frames due at each
};

// The readings of a display that ticks every `interval` seconds, `count` times from `from`.
std::vector<double> every(double interval, int count, double from = 0) {
    std::vector<double> ticks;
    for (int i = 0; i < count; ++i) ticks.push_back(from + i * interval);
    return ticks;
}

}  // namespace

TEST(FramePacer, FramesDuePerTick) {
    const std::vector<PacerCase> cases = {
        {"the first tick only starts the clock", 4, {5.0}, {0}},
        {"a display at the game's rate", 4, every(kDisplayFrame, 6), {0, 1, 1, 1, 1, 1}},
        {"a display twice as fast", 4, every(kDisplayFrame / 2, 7), {0, 0, 1, 0, 1, 0, 1}},
        {"a display half as fast", 4, every(2 * kDisplayFrame, 4), {0, 2, 2, 2}},
        {"a tick short of a frame carries over",
         4,
         {0, 0.6 * kDisplayFrame, 1.2 * kDisplayFrame},
         {0, 0, 1}},
        // A one-second stall: the cap, one frame kept, then the rate again.
        {"after a stall, the cap and one frame", 4, {0, 1.0, 1.0 + kDisplayFrame}, {0, 4, 2}},
        {"the cap of a window", 15, {0, 1.0}, {0, 15}},
        {"a clock that goes back adds nothing", 4, {1.0, 0.5, 0.5 + kDisplayFrame}, {0, 0, 1}},
    };
    for (const PacerCase& c : cases) {
        FramePacer pacer(60, c.maxFramesPerTick);
        std::vector<int> due;
        for (double now : c.ticks) due.push_back(pacer.tick(now));
        EXPECT_EQ(due, c.due) << c.name;
    }
}

TEST(FramePacer, NoFrameIsLostToRoundingOverALongRun) {
    FramePacer pacer(60, 4);
    long frames = 0;
    for (double now : every(kDisplayFrame, 36001)) frames += pacer.tick(now);
    EXPECT_EQ(frames, 36000);  // ten minutes at sixty frames a second
}

TEST(FramePacer, RestartLeavesThePausedTimeUnowed) {
    FramePacer pacer(60, 4);
    pacer.tick(0);
    EXPECT_EQ(pacer.tick(0.5 * kDisplayFrame), 0);
    EXPECT_DOUBLE_EQ(pacer.untilNextFrame(), 0.5 * kDisplayFrame);

    pacer.restart(100.0);  // back from a pause of a hundred seconds
    EXPECT_DOUBLE_EQ(pacer.untilNextFrame(), kDisplayFrame);
    EXPECT_EQ(pacer.tick(100.0 + kDisplayFrame), 1);
}
