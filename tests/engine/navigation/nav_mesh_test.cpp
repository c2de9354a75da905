/*
 * Exercises the mesh directly, without a scene: boxes and settings go in through a NavMeshSource,
 * build() turns them into a mesh, and the tests then query nearest points, paths and random
 * points. Expected positions follow from the geometry, since the walkable area ends about an
 * agent's radius from floor edges and obstacles. Unusable levels must give an error that names the
 * cause and leave a mesh whose queries fail quietly, while a failed rebuild must keep the mesh
 * that was there.
 */
#include "engine/navigation/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/navigation/nav_crowd.h"
#include "tests/engine/navigation/nav_levels.h"

using engine::NavAgentId;
using engine::NavBox;
using engine::NavCrowd;
using engine::NavMesh;
using engine::NavMeshSource;
using engine::Vec3;
using navtest::footprintDistance;

namespace {

// Agent radius less a cell: how close to an obstacle a point on the mesh may come.
constexpr float kClearance = 0.3f - 0.1f;

// Uses EXPECT because a fatal ASSERT cannot return from a function with a result. After a failure
// the caller gets the unbuilt mesh and its own checks fail in turn.
NavMesh buildOrFail(const NavMeshSource& source) {
    NavMesh mesh;
    const engine::Status built = mesh.build(source);
    EXPECT_TRUE(built.ok()) << built.message();
    EXPECT_TRUE(mesh.isBuilt());
    return mesh;
}

// A small deterministic source of numbers in [0, 1).
struct Lcg {
    std::uint32_t state;
    // Unsigned arithmetic wraps, so the state runs on modulo 2^32. Only its top 24 bits are used:
    // a float holds these exactly, and the largest, 2^24 - 1, still divides to less than 1. From
    // state 1 the first number is 3967065 / 16777216, about 0.236.
    float operator()() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

TEST(NavMesh, SnapsNearbyPointsOntoTheFloorAndRefusesFarOnes) {
    NavMeshSource source;
    source.floors = {navtest::roomFloor()};
    NavMesh mesh = buildOrFail(source);
    EXPECT_GT(mesh.polygonCount(), 0);

    auto above = mesh.nearestPoint({1, 0.8f, -2});
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->x, 1, 1e-3);
    EXPECT_NEAR(above->z, -2, 1e-3);
    EXPECT_NEAR(above->y, 0, 0.01);

    // Beyond the edge, the nearest point lies inside the edge by about the agent's radius.
    auto edge = mesh.nearestPoint({5.5f, 0, 0});
    ASSERT_TRUE(edge);
    // The edge is at x = 5 and the radius is 0.3 m, so the point should lie near 4.7; the bounds
    // 4.8 and 4.5 leave room for the cell size.
    EXPECT_LT(edge->x, 5 - kClearance);
    EXPECT_GT(edge->x, 4.5f);

    EXPECT_FALSE(mesh.nearestPoint({30, 0, 30}));
    // NaN compares false with everything, so a plain range check could let it through; it must
    // give no point.
    EXPECT_FALSE(mesh.nearestPoint({std::nanf(""), 0, 0}));
}

TEST(NavMesh, ObstaclesBlockTheFloorWhereTheyStand) {
    struct Case {
        const char* name;
        NavBox obstacle;
        Vec3 blocked;  // a floor point the obstacle covers
        Vec3 open;     // a floor point beside it that stays walkable
    };
    const Case cases[] = {
        {"thin wall", {{0, 1, 0}, {3, 1, 0.02f}, 0}, {1, 0, 0}, {1, 0, 1}},
        // A closed box is more than its faces: the floor inside a tall block is not open space.
        {"tall block", {{0, 1.5f, 0}, {1.5f, 1.5f, 1.5f}, 0}, {0, 0, 0}, {0, 0, 2.5f}},
        // Lower than a step, and still an obstacle.
        {"low box", {{0, 0.05f, 0}, {1, 0.05f, 1}, 0}, {0, 0, 0}, {0, 0, 1.8f}},
        // Yaw 30 turns the wall's long side from +x towards -z: local (2, 0, 0) lies at
        // (1.73, 0, -1), while (1.73, 0, 1) stays clear.
        {"turned wall", {{0, 1, 0}, {3, 1, 0.1f}, 30}, {1.73f, 0, -1}, {1.73f, 0, 1}},
        {"wall turned a quarter", {{0, 1, 0}, {3, 1, 0.1f}, 90}, {0, 0, 2}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshSource source;
        source.floors = {navtest::roomFloor()};
        source.obstacles = {c.obstacle};
        NavMesh mesh = buildOrFail(source);

        // A covered point is not refused. It snaps to the nearest walkable spot, which must then
        // lie outside the obstacle by the clearance.
        auto blocked = mesh.nearestPoint(c.blocked);
        ASSERT_TRUE(blocked);
        EXPECT_GE(footprintDistance(c.obstacle, *blocked), kClearance);

        auto open = mesh.nearestPoint(c.open);
        ASSERT_TRUE(open);
        // An open point comes back in place, so the obstacle has not taken away more floor than it
        // should.
        EXPECT_NEAR(open->x, c.open.x, 1e-3);
        EXPECT_NEAR(open->z, c.open.z, 1e-3);
    }
}

TEST(NavMesh, ObstacleAboveHeadHeightLeavesTheFloorOpen) {
    NavMeshSource source;
    source.floors = {navtest::roomFloor()};
    source.obstacles = {{{0, 2.5f, 0}, {1, 0.3f, 1}, 0}};  // bottom at 2.2 m, agents are 1.8 m
    NavMesh mesh = buildOrFail(source);
    auto under = mesh.nearestPoint({0, 0, 0});
    ASSERT_TRUE(under);
    EXPECT_NEAR(under->x, 0, 1e-3);
    EXPECT_NEAR(under->z, 0, 1e-3);
}

TEST(NavMesh, PathGoesAroundAWallAndStaysClearOfIt) {
    NavMesh mesh = buildOrFail(navtest::roomWithWall());
    const Vec3 from{0, 0, -3}, to{0, 0, 3};
    std::vector<Vec3> corners;
    ASSERT_TRUE(mesh.findPath(from, to, corners));
    // A start, at least one bend and an end: two corners would be a straight line through the
    // wall.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(distance(corners.front(), from), 0, 0.1);
    EXPECT_NEAR(distance(corners.back(), to), 0, 0.1);
    // Around either end of the wall: about 2 x 4.5 m instead of 6.
    EXPECT_GT(engine::pathLength(corners), 8.5f);
    EXPECT_LT(engine::pathLength(corners), 10.0f);
    for (std::size_t i = 1; i < corners.size(); ++i)
        for (float t = 0; t <= 1.0f; t += 0.02f) {
            // Sampled along the segment in steps of 2 %, since two corners can both be clear of
            // the wall while the line between them cuts it.
            const Vec3 p = lerp(corners[i - 1], corners[i], t);
            ASSERT_GE(footprintDistance(navtest::middleWall(), p), kClearance)
                << "segment " << i << " at " << t;
        }
}

TEST(NavMesh, PathIsRefusedToAnUnconnectedFloorOrFromOffTheMesh) {
    NavMeshSource source;
    // The floors cover x from -5 to -1 and from 1 to 5, so a gap of 2 m separates them.
    source.floors = {{{-3, -0.1f, 0}, {2, 0.1f, 2}, 0}, {{3, -0.1f, 0}, {2, 0.1f, 2}, 0}};
    NavMesh mesh = buildOrFail(source);
    // Starts with a stray corner, to show that a failed search empties the list instead of leaving
    // an old path in it.
    std::vector<Vec3> corners{{9, 9, 9}};
    EXPECT_FALSE(mesh.findPath({-3, 0, 0}, {3, 0, 0}, corners));
    EXPECT_TRUE(corners.empty());
    EXPECT_FALSE(mesh.findPath({-30, 0, 0}, {-3, 0, 1}, corners));
    EXPECT_TRUE(mesh.findPath({-3, 0, -1}, {-3, 0, 1}, corners));
    EXPECT_EQ(corners.size(), 2u);  // open floor: straight there
}

TEST(NavMesh, DegenerateLevelsReportAnErrorAndLeaveAnEmptyMesh) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        NavMeshSource source;
        const char* mentions;
    };
    auto withFloors = [](std::vector<NavBox> floors, std::vector<NavBox> obstacles = {}) {
        NavMeshSource s;
        s.floors = std::move(floors);
        s.obstacles = std::move(obstacles);
        return s;
    };
    // Starts from a good room and changes one setting, so the error can come only from that
    // setting.
    auto withSettings = [&](auto change) {
        NavMeshSource s = withFloors({navtest::roomFloor()});
        change(s.settings);
        return s;
    };
    // Two sizes need working out. A floor 0.4 m wide vanishes once a radius of 0.3 m is taken off
    // each side, and half extents of 5000 m at 0.1 m cells would mean 100,000 cells along each
    // side.
    const Case cases[] = {
        {"no floor", withFloors({}), "no walkable floor"},
        {"floor smaller than an agent", withFloors({{{0, 0, 0}, {0.2f, 0.1f, 0.2f}, 0}}),
         "no walkable area"},
        {"floor covered by an obstacle",
         withFloors({navtest::roomFloor()}, {{{0, 1, 0}, {6, 1, 6}, 0}}), "no walkable area"},
        {"flat floor", withFloors({{{0, 0, 0}, {5, 0.1f, 0}, 0}}), "floor 0"},
        {"floor not a number", withFloors({{{nan, 0, 0}, {5, 0.1f, 5}, 0}}), "finite"},
        {"obstacle not a number", withFloors({navtest::roomFloor()}, {{{0, 0, 0}, {1, 1, 1}, nan}}),
         "obstacle 0"},
        {"negative extents", withFloors({{{0, 0, 0}, {5, -0.1f, 5}, 0}}), "negative"},
        {"zero cell size", withSettings([](auto& s) { s.cellSize = 0; }), "cell size"},
        {"no agent height", withSettings([](auto& s) { s.agentHeight = 0; }), "height"},
        {"upright slope", withSettings([](auto& s) { s.maxSlopeDegrees = 90; }), "slope"},
        {"no query extents", withSettings([](auto& s) {
             s.queryHalfExtents = {0, 1, 1};
         }),
         "query"},
        {"too wide for the cells", withFloors({{{0, 0, 0}, {5000, 0.1f, 5000}, 0}}), "too many"},
        {"too tall for the cells",
         withFloors({navtest::roomFloor(), {{0, 1000, 0}, {1, 0.1f, 1}, 0}}), "height"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMesh mesh;
        const engine::Status built = mesh.build(c.source);
        EXPECT_FALSE(built.ok());
        EXPECT_NE(built.message().find(c.mentions), std::string::npos) << built.message();
        EXPECT_FALSE(mesh.isBuilt());
        EXPECT_EQ(mesh.polygonCount(), 0);
        EXPECT_FALSE(mesh.nearestPoint({0, 0, 0}));
        std::vector<Vec3> corners;
        EXPECT_FALSE(mesh.findPath({0, 0, 0}, {1, 0, 1}, corners));
        EXPECT_FALSE(mesh.randomPoint(Lcg{1}));
        // A crowd on an unbuilt mesh can be constructed but is not valid, and hands out an id that
        // is not set. The update has no check of its own: it only has to return.
        NavCrowd crowd(mesh);
        EXPECT_FALSE(crowd.isValid());
        EXPECT_FALSE(crowd.addAgent({0, 0, 0}).isSet());
        crowd.update(0.1f);
    }
}

TEST(NavMesh, FailedRebuildKeepsThePreviousMesh) {
    NavMesh mesh = buildOrFail(navtest::roomWithWall());
    // A source without floors cannot be built. The old mesh must still answer, so a build may
    // replace it only after succeeding.
    EXPECT_FALSE(mesh.build(NavMeshSource{}).ok());
    EXPECT_TRUE(mesh.isBuilt());
    EXPECT_TRUE(mesh.nearestPoint({1, 0, 1}));
}

TEST(NavMesh, RandomPointsSpreadOverTheMeshByArea) {
    // Two separate floors, the second three times as long as the first.
    NavMeshSource source;
    source.floors = {{{-4, -0.1f, 0}, {1, 0.1f, 1}, 0}, {{3, -0.1f, 0}, {3, 0.1f, 1}, 0}};
    NavMesh mesh = buildOrFail(source);

    Lcg lcg{7};
    // Captures the generator by reference, so one sequence continues over all draws. A copy made
    // for each call would start over and draw the same point again.
    auto random = [&lcg] { return lcg(); };
    // Areas of 1.96 and 7.56 square metres give the first floor a share of about 0.206; picking a
    // floor regardless of its size would give 0.5. With 4000 draws the standard deviation is about
    // 0.006, and the fixed seed repeats the same draws on each run.
    int onFirst = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        auto p = mesh.randomPoint(random);
        ASSERT_TRUE(p);
        auto snapped = mesh.nearestPoint(*p);
        ASSERT_TRUE(snapped);
        ASSERT_LT(distance(*snapped, *p), 0.02f) << "drawn point off the mesh";
        // The first floor lies wholly at negative x and the second starts at 0, so the sign tells
        // them apart.
        if (p->x < 0) ++onFirst;
    }
    // Eroded by the agent's radius, the floors are 1.4 x 1.4 and 5.4 x 1.4 m.
    EXPECT_NEAR(double(onFirst) / draws, 1.4 / 6.8, 0.03);

    Lcg a{42}, b{42};
    EXPECT_EQ(*mesh.randomPoint([&a] { return a(); }), *mesh.randomPoint([&b] { return b(); }));
    // A source that strays out of [0, 1) still yields a point on the mesh.
    for (float bad : {1.0f, 5.0f, -1.0f, std::nanf("")}) {
        // 1.0 is just past the end of the range, and NaN fails any comparison meant to clamp it.
        auto p = mesh.randomPoint([bad] { return bad; });
        ASSERT_TRUE(p);
        EXPECT_TRUE(mesh.nearestPoint(*p));
        EXPECT_LT(distance(*mesh.nearestPoint(*p), *p), 0.02f);
    }
}

}  // namespace
