#pragma once

// Fixed-length simulation frames against a clock that ticks when it ticks: the window's loop
// and the page's animation frames both ask this pacer how many frames are due.
//
// - The first tick (or the first after restart()) only starts the clock: nothing is due yet.
// - Each later tick adds the time since the previous one to what is owed (a clock that goes
//   back adds nothing and counts on from its new reading), and the whole frames that time holds are
//   due, at most `maxFramesPerTick`. When that cap cuts a tick short, what is owed beyond one more
//   frame is dropped: after a long stall the game slows down rather than racing to catch up.
// - restart(now) after a pause: the paused time is not owed, and the clock goes on from now.
// - untilNextFrame() is the time (seconds) until the next frame falls due, for a loop that waits.

namespace engine {

class FramePacer {
public:
    // `fps` above zero (the frame length is 1 / fps); `maxFramesPerTick` at least one.
    FramePacer(double fps, int maxFramesPerTick);

    // The clock's reading, in seconds; returns how many frames to run now.
    int tick(double now);
    void restart(double now);

    double frameLength() const { return frameLength_; }
    double untilNextFrame() const;

private:
    double frameLength_;
    int maxFramesPerTick_;
    bool started_ = false;
    double last_ = 0;
    double owed_ = 0;  // simulated time not yet run, seconds
};

}  // namespace engine
