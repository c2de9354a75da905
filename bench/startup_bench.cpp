// Start-up, as a ratio measured within one run: from opening the session (content, scene) to
// the end of the first frame stepped as the executable steps it, against building the venue's
// navigation mesh alone. Three starts each round: the very first on a fresh data directory
// (the mesh shipped with the content is read), the next one on the same directory (as every
// later start; nothing is built), and one with no shipped mesh (built on the first frame and
// kept, as when the level's boxes differ from the shipped mesh's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "apps/venue/frame_step.h"
#include "apps/venue/game_session.h"
#include "apps/venue/window_runner.h"
#include "bench/bench_clock.h"
#include "engine/navigation/navigation_world.h"

namespace {

using venue::bench::Clock;
using venue::bench::secondsSince;

enum class Mesh { Shipped, NotShipped };

// Open, start and one frame; `meshSeconds` gets a build of the mesh alone, made afterwards
// with nothing kept or shipped.
double startToFirstFrame(const std::string& dir, Mesh mesh, double* meshSeconds) {
    const Clock::time_point t = Clock::now();
    auto opened = venue::GameSession::open(
        {dir, VENUE_CONTENT_DIR, std::string(VENUE_CONTENT_DIR) + "/scenes/venue.json", 0});
    if (!opened) throw std::runtime_error(opened.message());
    std::unique_ptr<venue::GameSession> session = std::move(*opened);
    if (mesh == Mesh::NotShipped) session->platform().navMeshShippedPath.clear();
    venue::FrameStep step(*session, {});
    step.start();
    step.run();
    const double seconds = secondsSince(t);
    if (meshSeconds) {
        session->platform().navMeshCachePath.clear();
        session->platform().navMeshShippedPath.clear();
        auto& nav = session->scene().system<engine::NavigationWorld>();
        const Clock::time_point b = Clock::now();
        if (!nav.build().ok()) throw std::runtime_error("the venue's mesh does not build");
        *meshSeconds = secondsSince(b);
    }
    step.finish();
    return seconds;
}

void BM_StartToFirstFrameAgainstMeshBuild(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "venue-bench-start").string();
    double first = 0, warm = 0, built = 0, mesh = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        double meshAlone = 0;
        first += startToFirstFrame(dir, Mesh::Shipped, &meshAlone);
        mesh += meshAlone;
        warm += startToFirstFrame(dir, Mesh::Shipped, nullptr);
        std::filesystem::remove_all(dir);
        built += startToFirstFrame(dir, Mesh::NotShipped, nullptr);
    }
    std::filesystem::remove_all(dir);
    const double n = static_cast<double>(state.iterations());
    state.counters["first_ms"] = 1e3 * first / n;
    state.counters["warm_ms"] = 1e3 * warm / n;
    state.counters["built_ms"] = 1e3 * built / n;
    state.counters["mesh_ms"] = 1e3 * mesh / n;
    state.counters["first/mesh"] = first / mesh;
    state.counters["warm/mesh"] = warm / mesh;
    state.counters["built/mesh"] = built / mesh;
}
BENCHMARK(BM_StartToFirstFrameAgainstMeshBuild)->Unit(benchmark::kMillisecond)->Iterations(10);

// The window's start as the executable makes it (a kept data directory): from opening the
// session to the first picture presented, SDL's offscreen video driver standing in for a
// display (drawn by the GL driver there is) and its dummy sound driver for a device.
void BM_WindowStartToFirstPresentedFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string dir =
        (std::filesystem::temp_directory_path() / "venue-bench-window").string();
    std::filesystem::remove_all(dir);
    startToFirstFrame(dir, Mesh::Shipped, nullptr);  // the data directory as after a first run
    double presented = 0;
    for (auto _ : state) {
        const Clock::time_point t = Clock::now();
        auto opened = venue::GameSession::open(
            {dir, VENUE_CONTENT_DIR, std::string(VENUE_CONTENT_DIR) + "/scenes/venue.json", 0});
        if (!opened) throw std::runtime_error(opened.message());
        double first = -1;
        venue::WindowRunner::Options options;
        options.frames = 1;
        options.presented = [&](long) {
            if (first < 0) first = secondsSince(t);
        };
        const engine::Result<long> played = venue::WindowRunner::run(**opened, options);
        if (!played) {
            state.SkipWithError(played.message().c_str());
            break;
        }
        presented += first;
    }
    std::filesystem::remove_all(dir);
    state.counters["first_presented_ms"] =
        1e3 * presented / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WindowStartToFirstPresentedFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
