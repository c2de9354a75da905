/*
 * Puts navigation to work inside a running Scene, on a 10 x 10 m room with a wall across its
 * middle and one agent entity. A fixture test arranges entities and settings, starts the scene,
 * usually gives the agent a destination, then steps fixed frames and measures where the entity
 * really is. The mesh is built from the surface and obstacle components when first needed, so it
 * reflects placement done before that; enabling an obstacle later leads to a rebuild. The two
 * tests outside the fixture cover a scene with no floor and the setting of component fields by
 * name.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/entity_template.h"
#include "engine/core/scene.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_world.h"
#include "engine/navigation/register_navigation.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/load_context.h"
#include "tests/engine/navigation/nav_levels.h"
#include "tests/engine/storage/temp_dir.h"
#include "tests/support/frame_length.h"

using engine::DataValue;
using engine::Entity;
using engine::FunctionTemplate;
using engine::NavBox;
using engine::NavigationWorld;
using engine::NavMeshAgent;
using engine::NavMeshObstacle;
using engine::NavMeshSurface;
using engine::Platform;
using engine::Quat;
using engine::Scene;
using engine::Vec3;
using navtest::flatDistance;
using navtest::footprintDistance;

namespace {

using engine::testing::kFrame;

// What a navigation test component does: send its agent to a target every frame.
class FollowTarget : public engine::Component {
public:
    explicit FollowTarget(Vec3 target) : target(target) {}
    void onUpdate() override {
        // The result is ignored: a refused destination is simply asked for again next frame. An
        // entity without an agent is left alone.
        if (auto* agent = entity().getComponent<NavMeshAgent>()) agent->setDestination(target);
    }
    Vec3 target;
};

// The test room as a scene: a floor entity, a wall entity across the middle, and an agent.
class AgentScene : public ::testing::Test {
protected:
    // Leaves the scene unstarted, so a test can still move entities or change the agent before the
    // mesh is built. A scale is a full size: the floor at y = -0.1 and 0.2 thick has its top at 0,
    // and the wall fills x from -3 to 3 and y from 0 to 2.
    AgentScene() {
        platform.log.setCapture(true);
        Entity& floor = scene.createEntity("floor");
        floor.setPosition({0, -0.1f, 0});
        floor.setLocalScale({10, 0.2f, 10});
        floor.addComponent<NavMeshSurface>();
        wall = &scene.createEntity("wall");
        wall->setPosition({0, 1, 0});
        wall->setLocalScale({6, 2, 0.2f});
        wall->addComponent<NavMeshObstacle>();
        walker = &scene.createEntity("walker");
        walker->setPosition({0, 0, -3});
        agent = &walker->addComponent<NavMeshAgent>();
    }

    // Runs frames until `done` (or `seconds` pass); returns the time taken.
    float run(float seconds, const std::function<void()>& each = {},
              const std::function<bool()>& done = {}) {
        float t = 0;
        // The callbacks run after the frame's update, `each` before `done`, so they see the new
        // positions. Without an early break the loop ends with t at or past `seconds`; a smaller
        // result therefore proves that `done` came true, which is what the callers compare
        // against.
        while (t < seconds) {
            scene.update(kFrame);
            t += kFrame;
            if (each) each();
            if (done && done()) break;
        }
        return t;
    }
    float runUntilArrived(float seconds, const std::function<void()>& each = {}) {
        return run(seconds, each, [&] {
            // An agent that is disabled or off the mesh also reports a remaining distance of 0, so
            // the distance alone would pass for an arrival. Having a path and standing still rule
            // that out. The 0.1 m is slack on the stopping distance.
            return agent->hasPath() && agent->velocity().length() == 0 &&
                   agent->remainingDistance() <= agent->stoppingDistance() + 0.1f;
        });
    }

    // Dereferences the lookup unchecked, so the tests call it only after scene.start().
    NavigationWorld& world() { return *scene.findSystem<NavigationWorld>(); }

    // Must stay above `scene`, which is constructed from it: members are built in declaration
    // order and destroyed in reverse, so the platform outlives the scene.
    Platform platform;
    Scene scene{platform};
    Entity* wall = nullptr;
    Entity* walker = nullptr;
    NavMeshAgent* agent = nullptr;
};

TEST_F(AgentScene, WalksItsEntityAroundTheWallFacingTheWayItGoes) {
    scene.start();
    const Vec3 goal{0, 0, 3};
    ASSERT_TRUE(agent->setDestination(goal));
    ASSERT_TRUE(world().isBuilt()) << "built on first use, from the scene's surfaces";
    EXPECT_NEAR(agent->remainingDistance(), 6, 0.05);

    // Larger than any distance in the room, so the first frame passes the comparison with the
    // previous one. After that the distance left may grow by at most 1 cm from frame to frame.
    float previous = 1e9f;
    int facingChecks = 0;
    const float t = runUntilArrived(15, [&] {
        const Vec3 p = walker->position();
        const NavBox wallBox = NavigationWorld::boxOf(*wall, {}, Vec3::one());
        // The distance is negative inside the footprint, so this also catches walking through the
        // wall. A failed ASSERT returns from this lambda only; the walk and the checks after it
        // still run.
        ASSERT_GE(footprintDistance(wallBox, p), 0.2f);
        ASSERT_LE(agent->remainingDistance(), previous + 0.01f);
        previous = agent->remainingDistance();
        const Vec3 v = agent->velocity();
        if (v.length() > 2) {  // walking straight on: the entity looks where it goes
            // A dot product of 0.9 allows about 26 degrees between facing and motion, enough for
            // turning at a bend but not for walking sideways or backwards.
            EXPECT_GT(dot(walker->forward(), v.normalized()), 0.9f);
            ++facingChecks;
        }
    });
    EXPECT_LT(t, 15);
    // Keeps the facing check from passing without having run: an agent that never got above 2 m/s
    // would have skipped it throughout.
    EXPECT_GT(facingChecks, 10);
    EXPECT_LT(flatDistance(walker->position(), goal), 0.1f);
    EXPECT_NEAR(walker->position().y, 0, 0.01);
    EXPECT_EQ(agent->remainingDistance(), 0);
}

// A mesh shipped for the same boxes and settings is used as it is: nothing is built, so nothing
// is kept. A shipped file that is damaged, or for other boxes, is not: the mesh is built (and
// kept). The agent walks the same either way.
TEST_F(AgentScene, AShippedMeshIsUsedOnlyForTheBoxesItWasBuiltFrom) {
    using engine::testing::listDir;
    engine::testing::TempDir dir;
    const std::string shipped = dir.file("shipped"), kept = dir.file("kept");
    platform.navMeshCachePath = shipped;  // a first run builds the room's mesh into `shipped`
    scene.start();
    ASSERT_TRUE(agent->setDestination({0, 0, 3}));
    // No frame runs before the second reading below, so the walker has not moved and the same mesh
    // must give exactly the same distance.
    const float remaining = agent->remainingDistance();
    ASSERT_EQ(listDir(shipped).size(), 1u);
    const std::string file = shipped + "/" + listDir(shipped)[0];

    platform.navMeshShippedPath = shipped;
    platform.navMeshCachePath = kept;
    // An explicit build() goes through the shipped and kept meshes again although a mesh is
    // already in place; setDestination alone would have used the existing one.
    ASSERT_TRUE(world().build().ok());
    EXPECT_FALSE(std::filesystem::exists(kept)) << "taken from the shipped mesh, not built";
    ASSERT_TRUE(agent->setDestination({0, 0, 3}));
    EXPECT_EQ(agent->remainingDistance(), remaining);

    std::vector<uint8_t> bytes = engine::testing::readBytes(file);
    // The last byte belongs to the mesh data, not to the header, so the file still looks like the
    // right one and only its checksum gives it away.
    bytes.back() ^= 0x40;
    // The temporary stream is closed at the end of the statement, so the damaged bytes are on disk
    // before the next build reads them.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    platform.log.setCapture(true);
    ASSERT_TRUE(world().build().ok());
    EXPECT_EQ(listDir(kept).size(), 1u) << "a damaged shipped mesh is built afresh";
    EXPECT_TRUE(platform.log.contains("navigation mesh built afresh: " + file +
                                      ": the mesh's bytes do not match their checksum"));

    // The file name depends on the boxes, so without this the moved wall's mesh would lie beside
    // the earlier one and the count would be 2.
    std::filesystem::remove_all(kept);
    wall->setPosition({0.5f, 1, 0});
    ASSERT_TRUE(world().build().ok());
    EXPECT_EQ(listDir(kept).size(), 1u) << "other boxes: built";
}

TEST_F(AgentScene, StopHoldsTheEntityAndResumeWalksOn) {
    scene.start();
    ASSERT_TRUE(agent->setDestination({0, 0, 3}));
    run(1);
    agent->stop();
    EXPECT_TRUE(agent->isStopped());
    const Vec3 at = walker->position();
    const float remaining = agent->remainingDistance();
    run(1, [&] { ASSERT_LT(flatDistance(walker->position(), at), 1e-4f); });
    // The path is kept while stopped, which is why resume() below needs no new setDestination to
    // reach the original goal.
    EXPECT_NEAR(agent->remainingDistance(), remaining, 1e-3);
    agent->resume();
    EXPECT_LT(runUntilArrived(10), 10);
    EXPECT_LT(flatDistance(walker->position(), {0, 0, 3}), 0.1f);
}

TEST_F(AgentScene, StoppingDistanceAndSpeedComeFromTheComponent) {
    agent->setSpeed(2);
    agent->setStoppingDistance(1);
    walker->setPosition({-3, 0, -3});
    scene.start();
    ASSERT_TRUE(agent->setDestination({3, 0, -3}));
    const float t = runUntilArrived(10, [&] { ASSERT_LE(agent->velocity().length(), 2.001f); });
    // The way is 6 m long and the agent stops 1 m short, so 5 m at 2 m/s take at least 2.5 s.
    // Arriving sooner would mean the speed was not taken from the component.
    EXPECT_GT(t, 2.5f);
    const float left = flatDistance(walker->position(), {3, 0, -3});
    EXPECT_LE(left, 1.01f);
    // The lower bound shows that the agent halts at its stopping distance instead of running on to
    // the goal.
    EXPECT_GT(left, 0.9f);
}

TEST_F(AgentScene, DisabledComponentLeavesTheEntityAloneAndRejoinsWhereItIsPut) {
    scene.start();
    ASSERT_TRUE(agent->setDestination({0, 0, 3}));
    // Stopped before the disabling, so that the test can tell what survives it: the stopped state
    // does, the destination does not.
    agent->stop();
    run(0.5f);
    agent->setEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->setDestination({0, 0, 3}));
    EXPECT_EQ(agent->remainingDistance(), 0);
    // Meanwhile something else moves the entity, as a guest sitting down on a chair would.
    walker->setPosition({2, 0.5f, 2});
    // Compared exactly, height included: a disabled agent must not even pull the entity from y =
    // 0.5 down to the floor.
    run(1, [&] { ASSERT_EQ(walker->position(), (Vec3{2, 0.5f, 2})); });

    agent->setEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_LT(flatDistance(walker->position(), {2, 0, 2}), 1e-3f);
    EXPECT_NEAR(walker->position().y, 0, 0.01) << "snapped onto the floor";
    EXPECT_FALSE(agent->destination()) << "the destination went with the disabling";
    EXPECT_TRUE(agent->isStopped()) << "stopped stays stopped";
    agent->resume();
    ASSERT_TRUE(agent->setDestination({-2, 0, 2}));
    EXPECT_LT(runUntilArrived(10), 10);
}

TEST_F(AgentScene, EntityMovedByOtherMeansTakesTheAgentAlong) {
    scene.start();
    ASSERT_TRUE(agent->setDestination({0, 0, 3}));
    run(0.5f);
    walker->setPosition({3.5f, 0, 1});  // past the wall's end, close to the goal
    scene.update(kFrame);
    // The slack covers the one frame of walking since the move. An agent that dragged the entity
    // back to its own old position would miss by metres.
    EXPECT_LT(flatDistance(walker->position(), {3.5f, 0, 1}), 0.2f);
    // From (3.5, 0, 1) to (0, 0, 3) is about 4.03 m, so the distance has been measured anew from
    // where the entity was put.
    EXPECT_LT(agent->remainingDistance(), 4.5f);
    EXPECT_LT(runUntilArrived(5), 5);

    EXPECT_FALSE(agent->warp({40, 0, 40}));
    // Succeeds right after the refused warp, so a refusal leaves the agent usable. The entity is
    // moved within the call, with no frame in between.
    EXPECT_TRUE(agent->warp({-2, 0, -2}));
    EXPECT_LT(flatDistance(walker->position(), {-2, 0, -2}), 1e-3f);
}

TEST_F(AgentScene, ObstacleBoxFollowsTheEntitysPlacement) {
    // Turned a quarter, the wall runs along z: it now blocks the way along x.
    wall->setRotation(Quat::fromEuler({0, 90, 0}));
    scene.start();
    // No destination is set in this test, so nothing else would have asked for the mesh yet.
    world().ensureBuilt();
    ASSERT_TRUE(world().isBuilt());
    std::vector<Vec3> corners;
    ASSERT_TRUE(world().mesh().findPath({-2, 0, 0}, {2, 0, 0}, corners));
    // The straight line is 4 m, but the turned wall reaches z = 3 and -3. Rounding an end takes
    // two legs of at least hypot(2, 3) = 3.6 m, about 7.2 m together.
    EXPECT_GT(engine::pathLength(corners), 6);
    ASSERT_TRUE(world().mesh().findPath({-2, 0, -2}, {-2, 0, 2}, corners));
    EXPECT_EQ(corners.size(), 2u) << "alongside it the way is straight";
    auto inside = world().mesh().nearestPoint({0, 0, 2});
    ASSERT_TRUE(inside);
    // Half the wall's thickness, 0.1 m, plus 0.2 m of clearance. Had the rotation been ignored,
    // (0, 0, 2) would be open floor and come back with x = 0.
    EXPECT_GT(std::fabs(inside->x), 0.3f) << "the wall's footprint is off the mesh";
}

TEST_F(AgentScene, ObstacleEnabledLaterRebuildsTheMeshAndAgentsGoAround) {
    Entity& block = scene.createEntity("block");
    block.setPosition({-2, 1, -3});
    // Covers x from -2.5 to -1.5 and z from -4.5 to -1.5, across the straight line at z = -3. The
    // 0.5 m left to the floor's edge is too narrow for an agent of 0.3 m radius, so the way leads
    // past the side nearer the wall.
    block.setLocalScale({1, 2, 3});
    auto& obstacle = block.addComponent<NavMeshObstacle>();
    // Disabled before the start, so the first mesh is built without it.
    obstacle.setEnabled(false);
    walker->setPosition({-4, 0, -3});
    scene.start();
    ASSERT_TRUE(agent->setDestination({0, 0, -3}));
    run(0.2f);
    EXPECT_NEAR(agent->remainingDistance(), 4, 0.3f) << "straight at first";

    // Neither build() nor setDestination() follows: the rebuild and the new path to the old
    // destination must come from the enabling itself.
    obstacle.setEnabled(true);  // now a block stands in the way
    float closest = 100;
    EXPECT_LT(runUntilArrived(15,
                              [&] {
                                  closest = std::min(
                                      closest,
                                      footprintDistance(obstacle.box(), walker->position()));
                              }),
              15);
    EXPECT_GE(closest, 0.2f);
    EXPECT_LT(flatDistance(walker->position(), {0, 0, -3}), 0.1f) << "same destination";
}

TEST_F(AgentScene, AgentCreatedFromATemplateJoinsAtOnce) {
    scene.start();
    // One frame first, so that the template is instantiated into a scene already running, not one
    // about to start.
    scene.update(kFrame);
    FunctionTemplate guest("guest", [](Scene& s, Entity* parent) -> Entity& {
        Entity& e = s.createEntity("guest", parent);
        e.addComponent<NavMeshAgent>();
        e.addComponent<FollowTarget>(Vec3{3, 0, 3});
        return e;
    });
    Entity& made = scene.instantiate(guest, {3, 0, -3}, Quat::identity());
    auto* madeAgent = made.getComponent<NavMeshAgent>();
    // Checked before another update: the agent has to be on the mesh as soon as instantiate()
    // returns.
    EXPECT_TRUE(madeAgent->isOnNavMesh());
    EXPECT_TRUE(madeAgent->setDestination({3, 0, 3}));
    // FollowTarget sends the same destination again each frame, and that must not keep the agent
    // from finishing its path.
    run(10, {}, [&] { return madeAgent->hasPath() && madeAgent->remainingDistance() == 0; });
    EXPECT_LT(flatDistance(made.position(), {3, 0, 3}), 0.1f);

    // Neither `made` nor `madeAgent` may be used from here on. The frames that follow step the
    // remaining agent without the one that left.
    scene.destroy(made);
    scene.update(kFrame);  // its agent leaves with it
    run(0.5f);
}

TEST_F(AgentScene, AgentOffTheMeshIsWarnedAboutOnceAndJoinsWhenMovedOn) {
    walker->setPosition({40, 0, 40});
    scene.start();
    EXPECT_FALSE(agent->setDestination({0, 0, 3}));
    // Many frames pass off the mesh, so a warning repeated on each failed attempt would show in
    // the count below.
    run(0.5f);
    EXPECT_FALSE(agent->isOnNavMesh());
    int warnings = 0;
    for (const auto& line : platform.log.lines())
        if (line.text.find("walker") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(walker->position(), (Vec3{40, 0, 40})) << "left where it is";

    walker->setPosition({1, 0, -3});
    scene.update(kFrame);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->setDestination({1, 0, -1}));
}

TEST(NavigationWorld, SceneWithoutFloorWarnsAndAgentsStayPut) {
    Platform platform;
    platform.log.setCapture(true);
    Scene scene{platform};
    Entity& e = scene.createEntity("lonely");
    e.setPosition({1, 2, 3});
    auto& agent = e.addComponent<NavMeshAgent>();
    scene.start();
    for (int i = 0; i < 10; ++i) scene.update(kFrame);
    EXPECT_FALSE(agent.setDestination({0, 0, 0}));
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(agent.remainingDistance(), 0);
    EXPECT_EQ(e.position(), (Vec3{1, 2, 3}));
    EXPECT_TRUE(platform.log.contains("no walkable floor"));
    // Each comparison adds 0 or 1, so this counts the lines that mention the failed build over ten
    // frames and a refused destination.
    int warnings = 0;
    for (const auto& line : platform.log.lines())
        warnings += line.text.find("not built") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "said once, not every frame";
}

TEST(NavigationWorld, SceneFilesSetTheComponentsFields) {
    engine::ComponentRegistry registry;
    engine::registerNavigationTypes(registry);
    for (const char* name : {"NavMeshSurface", "NavMeshObstacle", "NavMeshAgent"})
        EXPECT_NE(registry.component(name), nullptr) << name;

    engine::NoReferences ids;
    Platform platform;
    Scene scene{platform};
    auto& agent = scene.createEntity("a").addComponent<NavMeshAgent>();
    const auto* info = registry.component("NavMeshAgent");
    // field() gives a pointer to a setter, called with the component, the value and the reference
    // lookup. 1.5 and 0.5 are exact in binary, so the floats can be compared for equality.
    const engine::Status fast = (*info->field("speed"))(agent, DataValue::number(1.5), ids);
    ASSERT_TRUE(fast) << fast.message();
    EXPECT_EQ(agent.speed(), 1.5f);
    ASSERT_TRUE((*info->field("stoppingDistance"))(agent, DataValue::number(0.5), ids));
    EXPECT_EQ(agent.stoppingDistance(), 0.5f);
    ASSERT_TRUE((*info->field("updateRotation"))(agent, DataValue::boolean(false), ids));
    EXPECT_FALSE(agent.updateRotation());
    // A refused value must leave the field alone: the speed is still 1.5 afterwards.
    const engine::Status backwards = (*info->field("speed"))(agent, DataValue::number(-1), ids);
    EXPECT_FALSE(backwards);
    EXPECT_NE(backwards.message().find("at least"), std::string::npos);
    EXPECT_EQ(agent.speed(), 1.5f);

    auto& surface = scene.createEntity("f").addComponent<NavMeshSurface>();
    const auto* surfaceInfo = registry.component("NavMeshSurface");
    // Three different numbers, so a mix-up of the axes would show.
    const engine::Status sized = (*surfaceInfo->field("size"))(
        surface,
        DataValue::array({DataValue::number(2), DataValue::number(1), DataValue::number(3)}), ids);
    ASSERT_TRUE(sized) << sized.message();
    EXPECT_EQ(surface.size, (Vec3{2, 1, 3}));
}

}  // namespace
