// Start-up, as a ratio measured within one run: from opening the session (content, scene) to
// the end of the first frame stepped as the executable steps it, against building the venue's
// navigation mesh alone. The first start is on a fresh data directory (the mesh is built and
// kept); the next ones find the mesh kept there.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "apps/venue/frame_step.h"
#include "apps/venue/game_session.h"
#include "engine/navigation/navigation_world.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

std::unique_ptr<venue::GameSession> openVenue(const std::string& dir) {
    std::string error;
    auto sessionOpened = venue::GameSession::open(
        {dir, VENUE_CONTENT_DIR, std::string(VENUE_CONTENT_DIR) + "/scenes/venue.json", 0});
    error = sessionOpened.message();
    auto session = std::move(sessionOpened).valueOr(nullptr);
    if (!session) throw std::runtime_error(error);
    return session;
}

// Open, start and one frame; `meshSeconds` gets a build of the mesh alone, made afterwards
// with nothing kept.
double startToFirstFrame(const std::string& dir, double* meshSeconds) {
    const Clock::time_point t = Clock::now();
    std::unique_ptr<venue::GameSession> session = openVenue(dir);
    venue::FrameStep step(*session, {});
    step.start();
    step.run();
    const double seconds = secondsSince(t);
    if (meshSeconds) {
        session->platform().navMeshCachePath.clear();
        auto& nav = session->scene().system<engine::NavigationWorld>();
        const Clock::time_point b = Clock::now();
        if (!nav.build().empty()) throw std::runtime_error("the venue's mesh does not build");
        *meshSeconds = secondsSince(b);
    }
    step.finish();
    return seconds;
}

void BM_StartToFirstFrameAgainstMeshBuild(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "venue-bench-start").string();
    double cold = 0, warm = 0, mesh = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        double built = 0;
        cold += startToFirstFrame(dir, &built);
        mesh += built;
        warm += startToFirstFrame(dir, nullptr);
    }
    std::filesystem::remove_all(dir);
    const double n = static_cast<double>(state.iterations());
    state.counters["cold_ms"] = 1e3 * cold / n;
    state.counters["warm_ms"] = 1e3 * warm / n;
    state.counters["mesh_ms"] = 1e3 * mesh / n;
    state.counters["cold/mesh"] = cold / mesh;
    state.counters["warm/mesh"] = warm / mesh;
}
BENCHMARK(BM_StartToFirstFrameAgainstMeshBuild)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
