// One frame of the venue with five hired assistants walking their chair rounds on the
// navigation mesh, against the same frame with none.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "apps/venue/game_session.h"
#include "chairs/assistant_script.h"
#include "core/game_manager.h"
#include "engine/core/entity_template.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct VenueWithAssistants {
    std::string dir;
    std::unique_ptr<venue::GameSession> session;

    VenueWithAssistants(const char* name, int assistants) {
        dir = (std::filesystem::temp_directory_path() / name).string();
        std::filesystem::remove_all(dir);
        std::string error;
        session = venue::GameSession::open(
            {dir, VENUE_CONTENT_DIR, std::string(VENUE_CONTENT_DIR) + "/scenes/venue.json", 0},
            error);
        if (!session) throw std::runtime_error(error);
        engine::Scene& scene = session->scene();
        scene.start();
        auto* gm = scene.find("GameManager")->getComponent<venue::GameManager>();
        if (assistants > 0 && (gm->assistantList.empty() || !gm->assistantList[0]))
            throw std::runtime_error("the venue has no assistant template");
        for (int i = 0; i < assistants; ++i)
            scene.instantiate(*gm->assistantList[0], {-4.0f + 2.0f * static_cast<float>(i), 0, -6},
                              engine::Quat::identity());
        // Past the first trips, so that the measure is of the rounds, not of setting out.
        for (int i = 0; i < 600; ++i) scene.update(kFrame);
    }
    ~VenueWithAssistants() {
        session.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_VenueFrameFiveAssistants(benchmark::State& state) {
    VenueWithAssistants v("venue-bench-assistants", 5);
    for (auto _ : state) v.session->scene().update(kFrame);
}
BENCHMARK(BM_VenueFrameFiveAssistants)->Unit(benchmark::kMicrosecond);

void BM_VenueFrameNoAssistants(benchmark::State& state) {
    VenueWithAssistants v("venue-bench-no-assistants", 0);
    for (auto _ : state) v.session->scene().update(kFrame);
}
BENCHMARK(BM_VenueFrameNoAssistants)->Unit(benchmark::kMicrosecond);

}  // namespace
