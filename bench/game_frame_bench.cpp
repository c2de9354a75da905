// One frame of the first scene with the player walking (the player record is written every
// moving frame), against the same frame with the player held at a wall (no move, no write);
// both stepped as the executable steps them. The walking frame also tells how many times real
// time the game runs at that pace.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_venue.h"

namespace {

using venue::bench::BenchVenue;
using venue::bench::kFrame;

void BM_FrameWalking(benchmark::State& state) {
    BenchVenue v("venue-bench-walk");
    long frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        v.walk(frame++);
        v.frame();
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["x_real_time"] = kFrame * static_cast<double>(frame) / wall;
}
BENCHMARK(BM_FrameWalking)->Unit(benchmark::kMicrosecond);

// Pushed into the south wall: the probe blocks every move, so nothing is written.
void BM_FrameAgainstWall(benchmark::State& state) {
    BenchVenue v("venue-bench-wall");
    v.gm->player->setPosition({0, 0, -9.6f});
    v.gm->joystick->setInput({0, -1});
    for (int i = 0; i < 10; ++i) v.frame();
    for (auto _ : state) v.frame();
}
BENCHMARK(BM_FrameAgainstWall)->Unit(benchmark::kMicrosecond);

}  // namespace
