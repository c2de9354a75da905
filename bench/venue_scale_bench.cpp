// The venue at scale, each as a ratio measured within one run (so the machine's speed cancels
// out), reported as counters:
// - a venue frame with the player walking and five agents crossing the hall, against the floor
//   that the libraries set for any frame: one physics step, one crowd update, one record write;
// - a frame with ten times the loose money pieces, against one with the usual number;
// - the autoplay bot's game seconds per wall second, from a fresh start to completion.
#include <benchmark/benchmark.h>

#include <chrono>

#include "apps/venue/autoplay_bot.h"
#include "apps/venue/progress_tracker.h"
#include "bench/bench_venue.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "money/money_script.h"
#include "persistence/save_system_game_data.h"
#include "player/player_script.h"

namespace {

using venue::bench::kFrame;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

struct Venue : venue::bench::BenchVenue {
    using BenchVenue::BenchVenue;

    // Agents walking to and fro across the hall, as hired helpers do.
    void addWalkers(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Entity& e = scene().createEntity("Walker");
            e.setPosition({-4.0f + 2.0f * static_cast<float>(i), 0, -8});
            e.addComponent<engine::NavMeshAgent>();
        }
    }
    void steerWalkers(long frame) {
        if (frame % 240 != 0) return;
        const float z = (frame / 240) % 2 ? -8.0f : 8.0f;
        for (const auto& e : scene().entities())
            if (auto* agent = e->getComponent<engine::NavMeshAgent>())
                agent->setDestination({e->position().x, 0, z});
    }

    // Loose money pieces lying about the floor, as chairs pop them after a wedding.
    void addLooseMoney(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Entity& e =
                scene().instantiate(*gm->moneyPrefab,
                                    {-5.0f + 0.5f * static_cast<float>(i % 20), 0.1f,
                                     -2.0f + 0.5f * static_cast<float>(i / 20)},
                                    engine::Quat());
            e.setTag("Money");
            e.setLayer(8);
            e.addComponent<engine::Rigidbody>();
            e.addComponent<engine::BoxCollider>();
        }
    }
};

void BM_VenueFrameAgainstLibraryFloor(benchmark::State& state) {
    Venue v("venue-bench-floor");
    v.addWalkers(5);
    auto& physics = v.scene().system<engine::PhysicsWorld>();
    auto& navigation = v.scene().system<engine::NavigationWorld>();
    const venue::PlayerScript& player = *v.gm->playerScript();
    double frameSeconds = 0, floorSeconds = 0;
    long frame = 0;
    for (auto _ : state) {
        v.walk(frame);
        v.steerWalkers(frame);
        const Clock::time_point t0 = Clock::now();
        v.scene().update(kFrame);
        frameSeconds += secondsSince(t0);

        const Clock::time_point t1 = Clock::now();
        physics.fixedStep(v.scene(), v.scene().fixedStep());
        navigation.frameStep(v.scene(), kFrame);
        venue::SaveSystemGameData::SavePlayer(player);
        floorSeconds += secondsSince(t1);
        ++frame;
    }
    state.counters["frame_us"] = 1e6 * frameSeconds / static_cast<double>(frame);
    state.counters["floor_us"] = 1e6 * floorSeconds / static_cast<double>(frame);
    state.counters["frame/floor"] = frameSeconds / floorSeconds;
}
BENCHMARK(BM_VenueFrameAgainstLibraryFloor)->Unit(benchmark::kMicrosecond);

// The two venues take turns, one scene at a time.
double frameSeconds(int looseMoney, long frames) {
    Venue v("venue-bench-scale");
    v.addLooseMoney(looseMoney);
    for (int i = 0; i < 60; ++i) v.scene().update(kFrame);  // let the pieces settle
    const Clock::time_point t = Clock::now();
    for (long frame = 0; frame < frames; ++frame) {
        v.walk(frame);
        v.scene().update(kFrame);
    }
    return secondsSince(t) / static_cast<double>(frames);
}

void BM_VenueFrameAtTenTimesTheEntities(benchmark::State& state) {
    constexpr int kLoose = 20;
    constexpr long kFrames = 600;
    double one = 0, ten = 0;
    for (auto _ : state) {
        one += frameSeconds(kLoose, kFrames);
        ten += frameSeconds(10 * kLoose, kFrames);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["1x_us"] = 1e6 * one / n;
    state.counters["10x_us"] = 1e6 * ten / n;
    state.counters["10x/1x"] = ten / one;
}
BENCHMARK(BM_VenueFrameAtTenTimesTheEntities)->Unit(benchmark::kMillisecond)->Iterations(3);

// One whole autoplay run per iteration, from a fresh data directory to completion.
void BM_AutoplayGameSecondsPerWallSecond(benchmark::State& state) {
    double game = 0, wall = 0;
    for (auto _ : state) {
        Venue v("venue-bench-autoplay");
        venue::AutoplayBot bot;
        const Clock::time_point t = Clock::now();
        for (long frame = 0; frame < 60L * 3600 && !v.session->progress().complete(); ++frame) {
            bot.step(v.scene());
            v.scene().update(kFrame);
        }
        wall += secondsSince(t);
        game += v.scene().time();
    }
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["game_s/wall_s"] = game / wall;
}
BENCHMARK(BM_AutoplayGameSecondsPerWallSecond)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
