// Navigation costs on a venue-sized level: building its mesh, and one crowd step of ten guests
// walking between random spots.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/navigation/nav_crowd.h"
#include "engine/navigation/nav_mesh.h"

namespace {

using engine::NavAgentId;
using engine::NavBox;
using engine::NavCrowd;
using engine::NavMesh;
using engine::NavMeshSource;
using engine::Vec3;

// A 20 x 30 m hall: twelve guest tables in rows, a long head table, a bar, four pillars and
// a half wall by the entrance, with a raised stage reached by a low step.
NavMeshSource venue() {
    NavMeshSource s;
    s.floors.push_back({{0, -0.1f, 0}, {10, 0.1f, 15}, 0});
    s.floors.push_back({{0, 0.1f, 13}, {4, 0.1f, 2}, 0});  // stage, 0.2 m up
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            s.obstacles.push_back({{-6.0f + 6.0f * float(col), 0.375f, -9.0f + 5.0f * float(row)},
                                   {0.8f, 0.375f, 0.8f},
                                   float(15 * row)});
    s.obstacles.push_back({{0, 0.375f, 10}, {3, 0.375f, 0.5f}, 0});  // head table
    s.obstacles.push_back({{-9, 0.55f, -2}, {0.5f, 0.55f, 3}, 0});   // bar
    for (float x : {-5.0f, 5.0f})
        for (float z : {-5.0f, 5.0f}) s.obstacles.push_back({{x, 1.5f, z}, {0.2f, 1.5f, 0.2f}, 0});
    s.obstacles.push_back({{5, 0.6f, -13}, {3, 0.6f, 0.1f}, 20});  // half wall
    return s;
}

struct Lcg {
    std::uint32_t state = 12345;
    float operator()() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

NavMesh buildVenue() {
    NavMesh mesh;
    if (const engine::Status built = mesh.build(venue()); !built) {
        std::fprintf(stderr, "venue mesh: %s\n", built.message().c_str());
        std::abort();
    }
    return mesh;
}

void BM_BuildVenueMesh(benchmark::State& state) {
    const NavMeshSource source = venue();
    for (auto _ : state) {
        NavMesh mesh;
        benchmark::DoNotOptimize(mesh.build(source));
    }
}
BENCHMARK(BM_BuildVenueMesh)->Unit(benchmark::kMillisecond);

// One frame of a crowd of ten: the crowd's step, and a new random destination for every agent
// that has arrived (as a wandering guest would).
void BM_CrowdUpdateTenAgents(benchmark::State& state) {
    const NavMesh mesh = buildVenue();
    NavCrowd crowd(mesh);
    Lcg lcg;
    auto random = [&lcg] { return lcg(); };
    std::vector<NavAgentId> agents;
    while (agents.size() < 10) {
        const NavAgentId id = crowd.addAgent(*mesh.randomPoint(random));
        if (!id.isSet()) continue;
        crowd.setDestination(id, *mesh.randomPoint(random));
        agents.push_back(id);
    }
    // Let the crowd spread out first, so the measure is of walking, not of starting.
    for (int i = 0; i < 120; ++i) crowd.update(1.0f / 60.0f);

    long arrivals = 0;
    for (auto _ : state) {
        crowd.update(1.0f / 60.0f);
        for (NavAgentId id : agents)
            if (crowd.remainingDistance(id) == 0) {
                crowd.setDestination(id, *mesh.randomPoint(random));
                ++arrivals;
            }
    }
    state.counters["polygons"] = double(mesh.polygonCount());
    state.counters["arrivals"] = double(arrivals);
}
BENCHMARK(BM_CrowdUpdateTenAgents)->Unit(benchmark::kMicrosecond);

}  // namespace
