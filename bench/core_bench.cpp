// The frame loop's own cost: idle components, running tweens and waiting routines.
#include <benchmark/benchmark.h>

#include "engine/core/scene.h"

using namespace engine;

namespace {

constexpr int kCount = 10000;
constexpr float kStep = 1.0f / 60.0f;

// The empty override gives the scene a component to update that does no work of its own, so the
// time measured is the loop's.
struct Idle : Component {
    void onUpdate() override {}
};

void BM_FrameIdleEntities(benchmark::State& state) {
    Platform platform;
    Scene scene(platform);
    for (int i = 0; i < kCount; ++i) scene.createEntity("idle").addComponent<Idle>();
    scene.start();
    for (auto _ : state) scene.update(kStep);
    // Items per second, inverted, is seconds per entity: 50 us of CPU time a frame over 10000
    // entities gives 5e-9, printed as 5n.
    state.counters["ns_per_entity"] =
        benchmark::Counter(double(kCount) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameIdleEntities)->Unit(benchmark::kMicrosecond);

void BM_FrameRunningTweens(benchmark::State& state) {
    Platform platform;
    Scene scene(platform);
    Entity& holder = scene.createEntity("holder");
    std::vector<Entity*> targets;
    for (int i = 0; i < kCount; ++i) targets.push_back(&scene.createEntity("t", &holder));
    scene.start();
    // Each tween has its own target and lasts 1e9 s, about 6e10 frames at this step, so none
    // finishes and drops out while timing runs.
    for (Entity* t : targets)
        scene.tweens().moveLocal(*t, {1, 2, 3}, 1e9f).setEase(Ease::InOutSine);
    // One untimed frame keeps the tweens' first update out of the measure.
    scene.update(kStep);
    for (auto _ : state) scene.update(kStep);
    state.counters["ns_per_tween"] =
        benchmark::Counter(double(kCount) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameRunningTweens)->Unit(benchmark::kMicrosecond);

// Suspends for far longer than the benchmark simulates, so the count of waiting routines stays at
// kCount.
Routine waitLong() {
    co_await wait(1e9f);
}

void BM_FrameWaitingRoutines(benchmark::State& state) {
    Platform platform;
    Scene scene(platform);
    auto& runner = scene.createEntity("runner").addComponent<Idle>();
    scene.start();
    // One component owns all the routines, so entity cost stays negligible beside theirs.
    for (int i = 0; i < kCount; ++i) runner.startRoutine(waitLong());
    for (auto _ : state) scene.update(kStep);
    state.counters["ns_per_routine"] =
        benchmark::Counter(double(kCount) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
