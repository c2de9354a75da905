// The ceremony's frame with every particle emitter of the venue live (the doors' confetti and
// feathers, both table confettis, the hearts, the unlock bursts, the dust) against the same frame
// with the emitters taken out: a scene step plus a drawing at the 1080 x 1920 reference. A
// third case steps the scene only, as a headless run does: emitters nobody draws cost nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_offscreen.h"
#include "bench/bench_venue.h"
#include "engine/effects/particle_emitter.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"

namespace {

using venue::bench::kHeight;
using venue::bench::kWidth;

using venue::bench::Offscreen;

enum class Emitters { Live, Removed };

struct Ceremony : venue::bench::BenchVenue {
    Ceremony(const char* name, Emitters emitters)
        : BenchVenue(name, [](venue::GameSession& s) {
              s.platform().input.setScreenSize({kWidth, kHeight});
          }) {
        const std::vector<engine::ParticleEmitter*> all =
            scene().componentsOf<engine::ParticleEmitter>();
        for (engine::ParticleEmitter* e : all) {
            if (emitters == Emitters::Removed) {
                scene().destroy(*e);
                continue;
            }
            for (engine::Entity* at = &e->entity(); at; at = at->parent()) at->setActive(true);
            e->burst();
        }
        for (int i = 0; i < 30; ++i) scene().update(venue::bench::kFrame);  // all in the air
    }
    engine::RenderStats frame(bool draw) {
        scene().update(venue::bench::kFrame);
        engine::RenderStats stats;
        if (draw) Offscreen::shared().renderer->renderImage(scene(), kWidth, kHeight, &stats);
        return stats;
    }
};

void run(benchmark::State& state, const char* name, Emitters emitters, bool draw) {
    Ceremony c(name, emitters);
    engine::RenderStats stats;
    for (auto _ : state) stats = c.frame(draw);
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["particles"] = stats.particles;
}

void BM_CeremonyFrameEmittersLive(benchmark::State& state) {
    run(state, "venue-bench-particles-live", Emitters::Live, true);
}
BENCHMARK(BM_CeremonyFrameEmittersLive)->Unit(benchmark::kMillisecond);

void BM_CeremonyFrameWithoutEmitters(benchmark::State& state) {
    run(state, "venue-bench-particles-none", Emitters::Removed, true);
}
BENCHMARK(BM_CeremonyFrameWithoutEmitters)->Unit(benchmark::kMillisecond);

void BM_CeremonyStepEmittersLiveUndrawn(benchmark::State& state) {
    run(state, "venue-bench-particles-undrawn", Emitters::Live, false);
}
BENCHMARK(BM_CeremonyStepEmittersLiveUndrawn)->Unit(benchmark::kMillisecond);

void BM_CeremonyStepWithoutEmittersUndrawn(benchmark::State& state) {
    run(state, "venue-bench-particles-none-undrawn", Emitters::Removed, false);
}
BENCHMARK(BM_CeremonyStepWithoutEmittersUndrawn)->Unit(benchmark::kMillisecond);

}  // namespace
