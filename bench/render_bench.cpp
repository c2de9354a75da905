// Drawing the venue offscreen at the 1080 x 1920 reference: the whole frame (with the shadow map,
// and with the blob shadows of slow devices) against a frame of only the clear and the screen
// UI, and the draw calls of the venue as it is and with ten times as many entities (money
// pieces, the most numerous thing in play), reported as counters. The CPU time is the whole
// process's: a software rasteriser's worker threads do most of a frame's work.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_offscreen.h"
#include "bench/bench_venue.h"
#include "engine/animation/animator.h"
#include "engine/camera/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"

namespace {

using venue::bench::kHeight;
using venue::bench::kWidth;

using venue::bench::Offscreen;

struct Venue : venue::bench::BenchVenue {
    explicit Venue(const char* name)
        : BenchVenue(name, [](venue::GameSession& s) {
              s.platform().input.setScreenSize({kWidth, kHeight});
          }) {
        scene().update(venue::bench::kFrame);
        // One picture before any is timed: the driver compiles each shader variant and the
        // models are uploaded on first use, which a running game has long paid.
        draw();
    }
    // Adds `count` loose money pieces in rows over the floor.
    void scatterMoney(int count) {
        for (int i = 0; i < count; ++i) {
            const float x = -5 + 0.4f * static_cast<float>(i % 25);
            const float z = -9 + 0.3f * static_cast<float>(i / 25 % 60);
            scene().instantiate(*gm->moneyPrefab, {x, 0.03f, z}, engine::Quat::identity());
        }
    }
    // Adds `count` guests from the game's guest templates in rows, every one walking on the
    // spot, so each is posed from its own clip in every picture.
    void addWalkingGuests(int count) {
        for (int i = 0; i < count; ++i) {
            const auto& tmpl =
                gm->guestPrefabList[static_cast<size_t>(i) % gm->guestPrefabList.size()];
            const float x = -5 + 0.5f * static_cast<float>(i % 20);
            const float z = -8 + 0.6f * static_cast<float>(i / 20 % 20);
            engine::Entity& guest = scene().instantiate(*tmpl, {x, 0, z}, engine::Quat::identity());
            if (auto* a = guest.getComponent<engine::Animator>()) a->setBool("walking", true);
        }
    }
    engine::RenderStats draw() {
        engine::RenderStats stats;
        Offscreen::shared().renderer->renderImage(scene(), kWidth, kHeight, &stats);
        return stats;
    }
};

void report(benchmark::State& state, const engine::RenderStats& s) {
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["meshInstances"] = s.meshInstances;
    state.counters["shadowCasters"] = s.shadowCasters;
    state.counters["modelInstances"] = s.modelInstances;
}

void BM_VenueFrame(benchmark::State& state) {
    Venue v("venue-bench-render");
    engine::RenderStats stats;
    for (auto _ : state) stats = v.draw();
    report(state, stats);
}
BENCHMARK(BM_VenueFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_VenueFrameBlobShadows(benchmark::State& state) {
    using Quality = engine::GlRenderer::ShadowQuality;
    Venue v("venue-bench-blobs");
    engine::GlRenderer& renderer = *Offscreen::shared().renderer;
    renderer.setShadowQuality(Quality::Blob);
    engine::RenderStats stats;
    for (auto _ : state) stats = v.draw();
    renderer.setShadowQuality(Quality::Map);
    report(state, stats);
}
BENCHMARK(BM_VenueFrameBlobShadows)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// No main camera: the renderer clears and draws the screen canvases only.
void BM_ClearPlusUiFrame(benchmark::State& state) {
    Venue v("venue-bench-ui");
    engine::Camera::main(v.scene())->setEnabled(false);
    engine::RenderStats stats;
    for (auto _ : state) stats = v.draw();
    report(state, stats);
}
BENCHMARK(BM_ClearPlusUiFrame)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The venue's own entities, then ten times as many: the draw calls stay where they are.
void BM_VenueFrameScaled(benchmark::State& state) {
    Venue v("venue-bench-scaled");
    const auto entities = static_cast<int>(v.scene().entities().size());
    v.scatterMoney(entities * static_cast<int>(state.range(0) - 1));
    engine::RenderStats stats;
    for (auto _ : state) stats = v.draw();
    report(state, stats);
    state.counters["entities"] = static_cast<double>(v.scene().entities().size());
}
BENCHMARK(BM_VenueFrameScaled)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Animated guests: each picture poses every one of them (the simulation's frame, not timed
// here, pays nothing for poses); the draw calls stay flat however many there are.
void BM_AnimatedGuests(benchmark::State& state) {
    Venue v("venue-bench-guests");
    v.addWalkingGuests(static_cast<int>(state.range(0)));
    engine::RenderStats stats;
    for (auto _ : state) {
        state.PauseTiming();
        v.scene().update(venue::bench::kFrame);
        state.ResumeTiming();
        stats = v.draw();
    }
    report(state, stats);
    state.counters["guests"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_AnimatedGuests)->Arg(0)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
