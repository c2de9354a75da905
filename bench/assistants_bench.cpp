// One frame of the venue with five hired assistants walking their chair rounds on the
// navigation mesh, against the same frame with none.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bench/bench_venue.h"
#include "chairs/assistant_script.h"
#include "engine/core/entity_template.h"

namespace {

using venue::bench::BenchVenue;
using venue::bench::kFrame;

struct VenueWithAssistants : BenchVenue {
    VenueWithAssistants(const char* name, int assistants) : BenchVenue(name) {
        if (assistants > 0 && (gm->assistantList.empty() || !gm->assistantList[0]))
            throw std::runtime_error("the venue has no assistant template");
        for (int i = 0; i < assistants; ++i)
            scene().instantiate(*gm->assistantList[0],
                                {-4.0f + 2.0f * static_cast<float>(i), 0, -6},
                                engine::Quat::identity());
        // Past the first trips, so that the measure is of the rounds, not of setting out.
        for (int i = 0; i < 600; ++i) scene().update(kFrame);
    }
};

void BM_VenueFrameFiveAssistants(benchmark::State& state) {
    VenueWithAssistants v("venue-bench-assistants", 5);
    for (auto _ : state) v.scene().update(kFrame);
}
BENCHMARK(BM_VenueFrameFiveAssistants)->Unit(benchmark::kMicrosecond);

void BM_VenueFrameNoAssistants(benchmark::State& state) {
    VenueWithAssistants v("venue-bench-no-assistants", 0);
    for (auto _ : state) v.scene().update(kFrame);
}
BENCHMARK(BM_VenueFrameNoAssistants)->Unit(benchmark::kMicrosecond);

}  // namespace
