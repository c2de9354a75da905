/*
 * Drives a navigation crowd through simulated seconds in a 10 m room and checks what its agents
 * report and where they end up. The fixture builds the room's mesh and puts an empty crowd on it;
 * a test then adds agents, gives them orders and lets run() or runUntilArrived() step the crowd
 * while callbacks check conditions between steps. An order is recorded at once but its path is
 * planned in the following update, so the sequence of setDestination, update and query matters.
 * The last two tests make their own mesh and crowd, to cover the mesh's lifetime and unusable time
 * steps.
 */
#include "engine/navigation/nav_crowd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/navigation/nav_mesh.h"
#include "tests/engine/navigation/nav_levels.h"

using engine::NavAgentId;
using engine::NavAgentParams;
using engine::NavCrowd;
using engine::NavMesh;
using engine::Vec3;
using navtest::flatDistance;
using navtest::footprintDistance;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The room with the wall across its middle, and a crowd on it.
class CrowdInRoom : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs with a null crowd or an
    // unbuilt mesh.
    void SetUp() override {
        ASSERT_TRUE(mesh.build(navtest::roomWithWall()).ok());
        crowd = std::make_unique<NavCrowd>(mesh);
        ASSERT_TRUE(crowd->isValid());
    }

    // Steps the crowd for up to `seconds`, calling `each` after every step; stops early once
    // `done` says so. Returns the time taken.
    float run(float seconds, const std::function<void()>& each = {},
              const std::function<bool()>& done = {}) {
        float t = 0;
        // A failed ASSERT inside a callback returns from that callback only, so the stepping goes
        // on and later steps can report failures too.
        while (t < seconds) {
            crowd->update(kStep);
            t += kStep;
            // Runs before `done`, so an order given here is already in force when the end
            // condition is read.
            if (each) each();
            if (done && done()) break;
        }
        // Without an early stop the time is at least `seconds`, which is why callers check for a
        // result below their limit to prove arrival.
        return t;
    }

    // Until the agent stands at the end of its walk: at its goal, or its stopping distance
    // short of it.
    float runUntilArrived(NavAgentId id, float seconds, const std::function<void()>& each = {}) {
        // All three conditions are needed: an agent with no destination also reports zero speed
        // and zero distance, and a walking one passes through the distance range before it has
        // come to rest.
        return run(seconds, each, [&] {
            return crowd->hasPath(id) && crowd->velocity(id).length() == 0 &&
                   crowd->remainingDistance(id) <= crowd->stoppingDistance(id) + 0.1f;
        });
    }

    // Declared before the crowd, so it is built first and destroyed last.
    NavMesh mesh;
    std::unique_ptr<NavCrowd> crowd;
};

TEST_F(CrowdInRoom, WalksAroundTheWallWithRemainingDistanceFalling) {
    const Vec3 start{0, 0, -3}, goal{0, 0, 3};
    const NavAgentId id = crowd->addAgent(start);
    ASSERT_TRUE(id.isSet());
    EXPECT_EQ(crowd->remainingDistance(id), 0) << "no destination yet";
    ASSERT_TRUE(crowd->setDestination(id, goal));
    // Until the next update plans the path, the straight line is all there is to go by.
    EXPECT_TRUE(crowd->pathPending(id));
    // From z = -3 to z = 3 straight through the wall is 6 m.
    EXPECT_NEAR(crowd->remainingDistance(id), 6, 0.05);

    crowd->update(kStep);
    EXPECT_TRUE(crowd->hasPath(id));
    float previous = crowd->remainingDistance(id);
    // The shortest way round hugs a wall end at x = 3 or -3: about 4.17 m to its corner, 0.2 m
    // past its thickness and 4.17 m on, or 8.54 m in all.
    EXPECT_GT(previous, 8.5f) << "measured along the path around the wall";

    float travelled = 0;
    Vec3 last = crowd->position(id);
    // The callback keeps the last distance and position, so each step is compared with the one
    // before it.
    const float t = runUntilArrived(id, 15, [&] {
        const Vec3 p = crowd->position(id);
        ASSERT_GE(footprintDistance(navtest::middleWall(), p), 0.2f) << "too close to the wall";
        const float remaining = crowd->remainingDistance(id);
        ASSERT_LE(remaining, previous + 0.01f) << "remaining distance grew";
        previous = remaining;
        // Adding up the real movement shows that the agent walked the long way and that the
        // reported distance was not merely counted down.
        travelled += flatDistance(last, p);
        last = p;
    });
    EXPECT_LT(t, 15) << "never arrived";
    EXPECT_LT(flatDistance(crowd->position(id), goal), 0.1f);
    EXPECT_NEAR(crowd->position(id).y, 0, 0.01);
    // Exactly zero, even though the agent may rest up to 0.1 m from the goal.
    EXPECT_EQ(crowd->remainingDistance(id), 0);
    EXPECT_GT(travelled, 8.5f);
    // At rest there, it stays.
    const Vec3 arrivedAt = crowd->position(id);
    run(1);
    EXPECT_LT(flatDistance(crowd->position(id), arrivedAt), 1e-3f);
}

TEST_F(CrowdInRoom, StopFreezesTheAgentAndResumeWalksOnToTheSameGoal) {
    const Vec3 goal{0, 0, 3};
    const NavAgentId id = crowd->addAgent({0, 0, -3});
    ASSERT_TRUE(crowd->setDestination(id, goal));
    run(1);
    // Makes sure the agent is well under way; stopping one that had not yet set off would prove
    // nothing.
    ASSERT_GT(crowd->velocity(id).length(), 1);

    crowd->stop(id);
    EXPECT_TRUE(crowd->isStopped(id));
    EXPECT_EQ(crowd->velocity(id).length(), 0) << "stops at once, without coasting";
    const Vec3 stoppedAt = crowd->position(id);
    const float remaining = crowd->remainingDistance(id);
    EXPECT_GT(remaining, 3);
    // Two seconds of updates must change neither place, speed nor remaining distance.
    run(2, [&] {
        ASSERT_LT(flatDistance(crowd->position(id), stoppedAt), 1e-4f);
        ASSERT_EQ(crowd->velocity(id).length(), 0);
        ASSERT_NEAR(crowd->remainingDistance(id), remaining, 1e-3);
    });
    // Stopping keeps the path and the destination, whereas disabling the agent or clearing its
    // destination drops them.
    EXPECT_TRUE(crowd->hasPath(id));
    ASSERT_TRUE(crowd->destination(id));
    EXPECT_LT(flatDistance(*crowd->destination(id), goal), 1e-3f);

    crowd->resume(id);
    EXPECT_FALSE(crowd->isStopped(id));
    EXPECT_LT(runUntilArrived(id, 10), 10);
    EXPECT_LT(flatDistance(crowd->position(id), goal), 0.1f);
}

TEST_F(CrowdInRoom, StoppingDistanceEndsTheWalkShortOfTheGoal) {
    // Along the room's side, clear of the wall: 6 m straight.
    const Vec3 start{-3, 0, -3}, goal{3, 0, -3};
    // On the 6 m route these should end the walk after about 5.5, 4.5 and 2 m.
    for (float stopping : {0.5f, 1.5f, 4.0f}) {
        SCOPED_TRACE(stopping);
        NavAgentParams params;
        params.stoppingDistance = stopping;
        const NavAgentId id = crowd->addAgent(start, params);
        ASSERT_TRUE(crowd->setDestination(id, goal));
        EXPECT_LT(runUntilArrived(id, 10), 10);
        // The rest position must lie in a narrow band: for a stopping distance of 1.5, between 1.4
        // and 1.51 m from the goal.
        const float left = flatDistance(crowd->position(id), goal);
        EXPECT_LE(left, stopping + 0.01f);
        EXPECT_GT(left, stopping - 0.1f) << "walked on past the stopping distance";
        // The route is straight, so the distance along the path equals the distance across the
        // floor.
        EXPECT_NEAR(crowd->remainingDistance(id), left, 0.02f);
        // Held there: no creeping on towards the goal.
        run(1);
        EXPECT_NEAR(flatDistance(crowd->position(id), goal), left, 1e-3);
        // Clears the lane, or the next round's agent would meet this one standing on its route.
        crowd->removeAgent(id);
    }
}

TEST_F(CrowdInRoom, LoweringTheStoppingDistanceWalksTheRestOfTheWay) {
    NavAgentParams params;
    params.stoppingDistance = 2;
    const NavAgentId id = crowd->addAgent({-3, 0, -3}, params);
    ASSERT_TRUE(crowd->setDestination(id, {3, 0, -3}));
    runUntilArrived(id, 10);
    // Confirms that the agent rests about 2 m short; had it walked on to the goal, the second walk
    // would have nothing to show.
    ASSERT_GT(crowd->remainingDistance(id), 1.8f);
    // No new destination is given: the lower distance alone must set the resting agent moving
    // again.
    crowd->setStoppingDistance(id, 0);
    EXPECT_LT(runUntilArrived(id, 10), 10);
    EXPECT_LT(flatDistance(crowd->position(id), {3, 0, -3}), 0.1f);
}

TEST_F(CrowdInRoom, DisabledAgentStandsStillAndForgetsItsDestination) {
    const Vec3 start{-3, 0, -3};
    const NavAgentId id = crowd->addAgent(start);
    ASSERT_TRUE(crowd->setDestination(id, {3, 0, -3}));
    // One update plans the path, so that disabling has a path to drop as well as a destination.
    crowd->update(kStep);
    ASSERT_TRUE(crowd->setEnabled(id, false));
    EXPECT_FALSE(crowd->isEnabled(id));
    const Vec3 at = crowd->position(id);
    // Compared without tolerance, since a disabled agent must not be moved at all.
    run(2, [&] { ASSERT_EQ(crowd->position(id), at); });
    EXPECT_EQ(crowd->velocity(id), Vec3{});
    EXPECT_FALSE(crowd->hasPath(id));
    EXPECT_FALSE(crowd->destination(id));
    EXPECT_EQ(crowd->remainingDistance(id), 0);
    EXPECT_FALSE(crowd->setDestination(id, {3, 0, -3})) << "a disabled agent takes no orders";

    // Moved while disabled, it comes back where it was put.
    ASSERT_TRUE(crowd->warp(id, {2, 0, 2}));
    ASSERT_TRUE(crowd->setEnabled(id, true));
    EXPECT_LT(flatDistance(crowd->position(id), {2, 0, 2}), 1e-3f);
    // With its old destination forgotten, the agent stays here after being enabled until a new
    // order arrives.
    run(1);
    EXPECT_LT(flatDistance(crowd->position(id), {2, 0, 2}), 1e-3f);
    EXPECT_TRUE(crowd->setDestination(id, {-2, 0, 2}));
    EXPECT_LT(runUntilArrived(id, 10), 10);
}

TEST_F(CrowdInRoom, DisabledAgentIsNoObstacleToOthers) {
    // One agent parked on the route of another, then disabled: the walker goes straight
    // through where it stands.
    const NavAgentId parked = crowd->addAgent({0, 0, -3});
    const NavAgentId walker = crowd->addAgent({-3, 0, -3});
    ASSERT_TRUE(crowd->setEnabled(parked, false));
    ASSERT_TRUE(crowd->setDestination(walker, {3, 0, -3}));
    // Largest sideways drift from the straight lane at z = -3. Steering round a standing agent of
    // radius 0.3 would push it far beyond the 0.05 m allowed.
    float widest = 0;
    runUntilArrived(walker, 10,
                    [&] { widest = std::max(widest, std::fabs(crowd->position(walker).z + 3)); });
    EXPECT_LT(widest, 0.05f);
}

TEST_F(CrowdInRoom, DestinationsOffTheMeshAreSnappedOrRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vec3 target;
        bool accepted;
    };
    // The floor ends at x = 5, so the first target is half a metre outside and still accepted,
    // while x = 40 is 35 m out and refused. The target inside the wall must come out beside it.
    const Case cases[] = {
        {"past the floor's edge", {5.5f, 0, -3}, true},
        {"in the air above the floor", {1, 1.5f, -3}, true},
        {"inside the wall", {1, 1, 0}, true},
        {"far outside", {40, 0, 0}, false},
        {"not a number", {nan, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NavAgentId id = crowd->addAgent({-3, 0, -3});
        // A valid order first, so that a refusal has an earlier destination to preserve.
        ASSERT_TRUE(crowd->setDestination(id, {-3, 0, -2}));
        EXPECT_EQ(crowd->setDestination(id, c.target), c.accepted);
        ASSERT_TRUE(crowd->destination(id));
        const Vec3 d = *crowd->destination(id);
        if (!c.accepted) {
            // Refused: the previous destination stands.
            EXPECT_LT(flatDistance(d, {-3, 0, -2}), 1e-3f);
        } else {
            EXPECT_NEAR(d.y, 0, 0.01);
            // A point already on the mesh is its own nearest point, so a distance near zero proves
            // the snap.
            EXPECT_TRUE(mesh.nearestPoint(d));
            EXPECT_LT(flatDistance(*mesh.nearestPoint(d), d), 1e-3f) << "snapped onto the mesh";
            EXPECT_GE(footprintDistance(navtest::middleWall(), d), 0.2f);
            EXPECT_LT(runUntilArrived(id, 15), 15);
            EXPECT_LT(flatDistance(crowd->position(id), d), 0.1f);
        }
        crowd->removeAgent(id);
    }
}

TEST_F(CrowdInRoom, SettingTheSameDestinationEveryFrameKeepsThePath) {
    // What a follower does: give the destination again before every step.
    const Vec3 goal{0, 0, 3};
    // Baseline walk with a single order. The agent is removed afterwards so that it does not stand
    // at the goal when the second one arrives.
    const NavAgentId once = crowd->addAgent({0, 0, -3});
    ASSERT_TRUE(crowd->setDestination(once, goal));
    const float tOnce = runUntilArrived(once, 15);
    crowd->removeAgent(once);

    const NavAgentId repeated = crowd->addAgent({0, 0, -3});
    // The first order is given after the first step, so this agent starts one frame later than the
    // baseline.
    const float tRepeated = run(
        15, [&] { crowd->setDestination(repeated, goal); },
        [&] { return crowd->remainingDistance(repeated) == 0 && crowd->hasPath(repeated); });
    EXPECT_LT(tRepeated, 15);
    // 0.2 s is 12 frames; an agent that lost ground at each repeated order would fall further
    // behind than that.
    EXPECT_NEAR(tRepeated, tOnce, 0.2f);
}

TEST_F(CrowdInRoom, SpeedCapsHowFastAnAgentWalks) {
    for (float speed : {1.0f, 3.0f}) {
        SCOPED_TRACE(speed);
        const NavAgentId id = crowd->addAgent({-3, 0, -3});
        crowd->setSpeed(id, speed);
        EXPECT_EQ(crowd->speed(id), speed);
        ASSERT_TRUE(crowd->setDestination(id, {3, 0, -3}));
        const float t = runUntilArrived(
            id, 20, [&] { ASSERT_LE(crowd->velocity(id).length(), speed + 1e-3f); });
        // The 6 m take at least 6 s at speed 1 and 2 s at speed 3; the upper bound leaves 1.5 s
        // for starting, braking and settling.
        EXPECT_GT(t, 6 / speed);
        EXPECT_LT(t, 6 / speed + 1.5f);
        crowd->removeAgent(id);
    }
}

TEST_F(CrowdInRoom, HeadingTurnsTowardsTheVelocityAtTheAngularSpeed) {
    NavAgentParams params;
    params.angularSpeed = 90;
    const NavAgentId id = crowd->addAgent({-3, 0, -3}, params);
    EXPECT_EQ(crowd->heading(id), 0);                    // facing +z
    ASSERT_TRUE(crowd->setDestination(id, {3, 0, -3}));  // due +x: yaw 90
    // At 90 degrees a second, half a second allows a turn of 45. The check above 40 that follows
    // shows that the agent really uses that rate.
    run(0.5f, [&] { ASSERT_LE(crowd->heading(id), 45.5f); });
    EXPECT_GT(crowd->heading(id), 40);
    // The whole turn needs one second and 1.5 s have now passed, so the heading has settled on the
    // velocity.
    run(1);
    EXPECT_NEAR(crowd->heading(id), 90, 2);

    crowd->setHeading(id, -90);
    // Headings read back with a full turn added when negative: -90 + 360 = 270.
    EXPECT_NEAR(crowd->heading(id), 270, 1e-3);
}

TEST_F(CrowdInRoom, WarpMovesTheAgentAndKeepsItsDestination) {
    const NavAgentId id = crowd->addAgent({0, 0, -3});
    ASSERT_TRUE(crowd->setDestination(id, {0, 0, 3}));
    run(0.5f);
    // The new place is on the goal's side of the wall, about 2.24 m from the goal, so the path
    // planned from the old place no longer fits.
    ASSERT_TRUE(crowd->warp(id, {2, 0, 2}));
    EXPECT_LT(flatDistance(crowd->position(id), {2, 0, 2}), 1e-3f);
    EXPECT_TRUE(crowd->destination(id));
    const Vec3 at = crowd->position(id);
    // A refused warp must leave the agent exactly where it was, not at the nearest valid place.
    EXPECT_FALSE(crowd->warp(id, {40, 0, 40}));
    EXPECT_EQ(crowd->position(id), at);
    EXPECT_LT(runUntilArrived(id, 5), 5) << "walks on from the new place";
    EXPECT_LT(flatDistance(crowd->position(id), {0, 0, 3}), 0.1f);
}

TEST_F(CrowdInRoom, AgentsPassEachOtherWithoutOverlapping) {
    const NavAgentId a = crowd->addAgent({-3, 0, -3});
    const NavAgentId b = crowd->addAgent({3, 0, -3});
    ASSERT_TRUE(crowd->setDestination(a, {3, 0, -3}));
    ASSERT_TRUE(crowd->setDestination(b, {-3, 0, -3}));
    // Starts above any distance possible in the room, so the first step replaces it.
    float closest = 100;
    run(
        10,
        [&] { closest = std::min(closest, flatDistance(crowd->position(a), crowd->position(b))); },
        [&] { return crowd->remainingDistance(a) == 0 && crowd->remainingDistance(b) == 0; });
    // Two such agents touch at 0.6 m; the bound leaves 0.1 m for a tight pass.
    EXPECT_GT(closest, 0.5f);  // radii 0.3 each
    EXPECT_LT(flatDistance(crowd->position(a), {3, 0, -3}), 0.2f);
    EXPECT_LT(flatDistance(crowd->position(b), {-3, 0, -3}), 0.2f);
}

TEST_F(CrowdInRoom, ClearedDestinationStopsTheAgent) {
    const NavAgentId id = crowd->addAgent({-3, 0, -3});
    ASSERT_TRUE(crowd->setDestination(id, {3, 0, -3}));
    run(1);
    crowd->clearDestination(id);
    EXPECT_FALSE(crowd->destination(id));
    // Read before any update, so clearing must zero the velocity itself.
    EXPECT_EQ(crowd->velocity(id), Vec3{});
    const Vec3 at = crowd->position(id);
    run(1);
    EXPECT_LT(flatDistance(crowd->position(id), at), 1e-3f);
    EXPECT_EQ(crowd->remainingDistance(id), 0);
}

TEST_F(CrowdInRoom, AgentsOffTheMeshAndUnknownIdsAreRefusedHarmlessly) {
    EXPECT_FALSE(crowd->addAgent({40, 0, 40}).isSet());
    // This point lies on the wall's centre line and is moved aside, while the one 40 m out is too
    // far from the mesh to be placed.
    const NavAgentId inWall = crowd->addAgent({1, 0, 0});
    ASSERT_TRUE(inWall.isSet());
    EXPECT_GE(footprintDistance(navtest::middleWall(), crowd->position(inWall)), 0.2f)
        << "put beside the wall, on the mesh";

    const NavAgentId id = crowd->addAgent({1, 0.5f, 2});
    ASSERT_TRUE(id.isSet());
    EXPECT_NEAR(crowd->position(id).y, 0, 0.01) << "snapped down onto the floor";
    EXPECT_TRUE(crowd->removeAgent(id));
    // The first removal already ended the id, so a second one reports failure.
    EXPECT_FALSE(crowd->removeAgent(id));
}

// An id that names no agent of the crowd: the default one, a removed agent's (whose slot has
// since taken a new agent) and another crowd's. Each reads as nothing and changes nothing, and
// above all never reaches the agent that took the slot.
TEST_F(CrowdInRoom, IdsOfRemovedAgentsAndOtherCrowdsNameNothing) {
    // Removing one agent and adding another makes the slot change hands, so the old id is stale
    // rather than merely unused.
    const NavAgentId removed = crowd->addAgent({-3, 0, -3});
    ASSERT_TRUE(crowd->removeAgent(removed));
    const NavAgentId successor = crowd->addAgent({3, 0, -3});
    ASSERT_TRUE(successor.isSet());
    EXPECT_NE(successor, removed);
    EXPECT_EQ(crowd->agentCount(), 1);

    // A second crowd on the same mesh, whose ids must mean nothing to the first.
    NavCrowd other(mesh);
    const NavAgentId foreign = other.addAgent({-3, 0, 3});
    ASSERT_TRUE(foreign.isSet());

    for (const NavAgentId& unknown : {NavAgentId{}, removed, foreign}) {
        EXPECT_FALSE(crowd->hasAgent(unknown));
        EXPECT_FALSE(crowd->setDestination(unknown, {1, 0, 1}));
        EXPECT_FALSE(crowd->warp(unknown, {1, 0, 1}));
        EXPECT_FALSE(crowd->setEnabled(unknown, false));
        // These two return nothing to check; their lack of effect shows in the successor's state
        // after the loop.
        crowd->stop(unknown);
        crowd->setSpeed(unknown, 2);
        EXPECT_FALSE(crowd->removeAgent(unknown));
        EXPECT_EQ(crowd->remainingDistance(unknown), 0);
        EXPECT_EQ(crowd->position(unknown), Vec3{});
        EXPECT_FALSE(crowd->isStopped(unknown));
        EXPECT_EQ(crowd->params(unknown), nullptr);
    }
    // The agent in the reused slot kept its own state throughout.
    EXPECT_TRUE(crowd->hasAgent(successor));
    EXPECT_TRUE(crowd->isEnabled(successor));
    EXPECT_FALSE(crowd->isStopped(successor));
    // Would differ from the default if setSpeed on a stale id had changed the successor.
    EXPECT_EQ(crowd->speed(successor), NavAgentParams{}.speed);
    EXPECT_LT(flatDistance(crowd->position(successor), {3, 0, -3}), 0.1f);
    // The removal tried through the wrong crowd must not have reached the agent's own one.
    EXPECT_TRUE(other.hasAgent(foreign));
}

TEST(NavCrowd, OutlivesTheMeshItWasMadeOn) {
    // Held by pointer so that the test can destroy the mesh while the crowd lives on.
    auto mesh = std::make_unique<NavMesh>();
    ASSERT_TRUE(mesh->build(navtest::roomWithWall()).ok());
    NavCrowd crowd(*mesh);
    const NavAgentId id = crowd.addAgent({0, 0, -3});
    ASSERT_TRUE(crowd.setDestination(id, {0, 0, 3}));
    // The destination is set but no update has run, so the path is still to be planned after the
    // mesh is gone.
    mesh.reset();
    // 120 steps are two simulated seconds, ample for walking the 1 m checked below.
    for (int i = 0; i < 120; ++i) crowd.update(kStep);
    EXPECT_GT(flatDistance(crowd.position(id), {0, 0, -3}), 1);
}

TEST(NavCrowd, IgnoresBadTimeSteps) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(navtest::roomWithWall()).ok());
    NavCrowd crowd(mesh);
    const NavAgentId id = crowd.addAgent({-3, 0, -3});
    // Gives the agent somewhere to go, so a bad step that counted as time would show as movement.
    ASSERT_TRUE(crowd.setDestination(id, {3, 0, -3}));
    for (float dt : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::nanf("")})
        crowd.update(dt);
    // Also fails if a NaN got into the position, because a comparison with NaN is false.
    EXPECT_LT(flatDistance(crowd.position(id), {-3, 0, -3}), 1e-4f);
    EXPECT_TRUE(std::isfinite(crowd.position(id).x));
}

}  // namespace
