// The wandering mouse and the navigation test: on small scenes of their own, and end to end on
// the shipped extras scene as the venue executable plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "apps/venue/game_session.h"
#include "apps/venue/headless_runner.h"
#include "apps/venue/report.h"
#include "apps/venue/scene_wiring.h"
#include "engine/math/quat.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/scene/json_writer.h"
#include "tests/game/game_fixture.h"
#include "tests/support/shipped_scene.h"
#include "tools/mouse_brain_script.h"
#include "tools/navigation_test.h"

namespace venue {
namespace {

using engine::Quat;
using engine::Vec3;
using testing::kFrame;

constexpr float kTurnPerFrame = 180.0f * kFrame;

// A mouse and its lead point under one parent, on a scene of their own.
struct MouseFixture : ::testing::Test {
    engine::Platform platform;
    engine::Scene scene{platform};
    engine::Entity& nest = scene.createEntity("Nest");
    engine::Entity& lead = scene.createEntity("Lead", &nest);
    engine::Entity& mouse = scene.createEntity("Mouse", &nest);
    MouseBrainScript& brain = mouse.addComponent<MouseBrainScript>();

    MouseFixture() {
        platform.random.setSeed(7);
        nest.setPosition({5, 0, -2});
        nest.setEulerAngles({0, 30, 0});
        brain.itsTarget = engine::Ref<engine::Entity>(lead);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.update(kFrame);
    }
};

// The mouse's nose, its local +x axis, in the parent's coordinates.
Vec3 nose(const engine::Entity& mouse) {
    return mouse.localRotation() * Vec3::right();
}

float flatAngle(Vec3 a, Vec3 b) {
    const float cosine = (a.x * b.x + a.z * b.z) / (std::hypot(a.x, a.z) * std::hypot(b.x, b.z));
    return std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
}

// A journal of a minute's scurrying: every spot in one of the four corner patches at the
// mouse's height, the lead point pausing for exactly the frame in which it picks the next
// spot and otherwise running at its speed, the mouse at its own speed, turning no more than
// its step a frame, with its nose on the way it runs once it has been running a while.
TEST_F(MouseFixture, ScurriesBetweenCornerSpotsTurningAtMostItsStep) {
    mouse.setLocalPosition({0, 0.3f, 0});
    scene.start();
    int spots = 0, quadrants = 0, noseOnTheWay = 0, running = 0;
    Vec3 spot = brain.spot();
    for (int frame = 0; frame < 3600; ++frame) {
        const Vec3 leadBefore = lead.localPosition(), mouseBefore = mouse.localPosition();
        const Quat facingBefore = mouse.localRotation();
        frames(1);
        const Vec3 leadMove = lead.localPosition() - leadBefore;
        if (!(brain.spot() == spot)) {
            ASSERT_EQ(leadMove, Vec3{}) << "frame " << frame << ": the lead point waits";
            ASSERT_LT(engine::distance(leadBefore, spot), 0.05f) << "left only when reached";
            spot = brain.spot();
            ASSERT_FLOAT_EQ(spot.y, mouseBefore.y) << "the mouse's height as it chose";
            ++spots;
        } else {
            const float expected =
                std::min(brain.targetSpeed * kFrame, engine::distance(leadBefore, spot));
            ASSERT_NEAR(leadMove.length(), expected, 1e-4f) << "frame " << frame;
        }
        ASSERT_GE(std::fabs(spot.x), 1.2f);
        ASSERT_LE(std::fabs(spot.x), 1.6f);
        ASSERT_GE(std::fabs(spot.z), 0.6f);
        ASSERT_LE(std::fabs(spot.z), 0.9f);
        quadrants |= 1 << ((spot.x > 0 ? 1 : 0) + (spot.z > 0 ? 2 : 0));

        const Vec3 mouseMove = mouse.localPosition() - mouseBefore;
        ASSERT_LE(mouseMove.length(), brain.mouseSpeed * kFrame + 1e-5f);
        ASSERT_LE(engine::angleBetween(facingBefore, mouse.localRotation()), kTurnPerFrame + 0.05f)
            << "frame " << frame;
        if (frame > 120 && mouseMove.length() > 0.9f * brain.mouseSpeed * kFrame) {
            ++running;
            noseOnTheWay += flatAngle(nose(mouse), mouseMove) < 30.0f ? 1 : 0;
        }
    }
    EXPECT_GT(spots, 20);
    EXPECT_EQ(quadrants, 0b1111) << "spots in all four patches";
    EXPECT_GT(noseOnTheWay, running * 2 / 3) << "the nose leads most of the way";
    // The mouse stays within the rectangle of the patches, in its parent's coordinates.
    EXPECT_LE(std::fabs(mouse.localPosition().x), 1.6f);
    EXPECT_LE(std::fabs(mouse.localPosition().z), 0.9f);
}

// The lead point cannot move (its speed is 0) and the mouse stands on it: there is no way to
// run, and the mouse keeps the facing it has instead of turning to the parent's +z.
TEST_F(MouseFixture, StandingOnItsLeadPointKeepsItsFacing) {
    brain.targetSpeed = 0;
    const Quat facing = Quat::fromEuler({0, 123, 0});
    mouse.setLocalRotation(facing);
    scene.start();
    frames(60);
    EXPECT_EQ(mouse.localPosition(), lead.localPosition());
    EXPECT_LT(engine::angleBetween(mouse.localRotation(), facing), 1e-3f);
}

TEST_F(MouseFixture, WithoutItsLeadPointStandsStill) {
    mouse.setLocalPosition({0.5f, 0, 0.5f});
    scene.start();
    frames(2);
    scene.destroy(lead);
    frames(60);
    const Vec3 at = mouse.localPosition();
    frames(60);
    EXPECT_EQ(mouse.localPosition(), at);
}

// An agent on a floor, sent after a target that walks a square around it.
struct NavigationTestFixture : ::testing::Test {
    engine::Platform platform;
    engine::Scene scene{platform};
    engine::Entity& target = scene.createEntity("Target");
    engine::Entity& tester = scene.createEntity("Tester");

    NavigationTestFixture() {
        engine::Entity& floor = scene.createEntity("Floor");
        floor.setPosition({0, -0.05f, 0});
        floor.addComponent<engine::NavMeshSurface>().size = {12, 0.1f, 12};
        tester.setPosition({-4, 0, -4});
        target.setPosition({3, 0, 3});
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.update(kFrame);
    }
};

TEST_F(NavigationTestFixture, FollowsAMovingTarget) {
    engine::NavMeshAgent& agent = tester.addComponent<engine::NavMeshAgent>();
    agent.setSpeed(3);
    tester.addComponent<NavigationTest>().targetPoint = engine::Ref<engine::Entity>(target);
    scene.start();
    frames(1);
    ASSERT_TRUE(agent.destination());
    EXPECT_LT(engine::distance(*agent.destination(), {3, 0, 3}), 0.05f);

    // The target walks round a square at 1 m/s; the agent, three times as fast, catches it up
    // and keeps with it, its destination always where the target stood at its update.
    const Vec3 corners[] = {{3, 0, 3}, {3, 0, -3}, {-3, 0, -3}, {-3, 0, 3}};
    int corner = 0;
    float farthest = 0;
    for (int frame = 0; frame < 24 * 60; ++frame) {
        if (engine::distance(target.position(), corners[corner]) < 1e-4f) corner = (corner + 1) % 4;
        target.setPosition(engine::moveTowards(target.position(), corners[corner], kFrame));
        frames(1);
        ASSERT_LT(engine::distance(*agent.destination(), target.position()), 0.05f);
        if (frame > 10 * 60)
            farthest = std::max(farthest, engine::distance(tester.position(), target.position()));
    }
    EXPECT_LT(farthest, 0.6f) << "once caught up, it keeps up";
}

TEST_F(NavigationTestFixture, WithoutAnAgentOrATargetDoesNothing) {
    tester.addComponent<NavigationTest>().targetPoint = engine::Ref<engine::Entity>(target);
    engine::Entity& idle = scene.createEntity("Idle");
    engine::NavMeshAgent& idleAgent = idle.addComponent<engine::NavMeshAgent>();
    idle.addComponent<NavigationTest>();
    scene.start();
    frames(30);
    EXPECT_EQ(tester.position(), Vec3(-4, 0, -4));
    EXPECT_FALSE(idleAgent.destination());
}

// The shipped extras scene, loaded and played as the venue executable does.
struct ExtrasScene : ::testing::Test {
    testing::TempDir dir;

    std::unique_ptr<GameSession> open(uint64_t seed) {
        return testing::openShippedScene(dir.str(), "extras.json", seed);
    }
    std::string report(uint64_t seed, double seconds) {
        auto session = open(seed);
        if (!session) return "";
        HeadlessRunner::Options options;
        options.frames = std::lround(seconds * 60);
        HeadlessRunner::run(*session, std::move(options));
        const long frames = session->scene().frameCount();
        return engine::toJson(buildReport(*session, frames, frames / 60.0), false);
    }
};

TEST_F(ExtrasScene, TheMouseStaysInItsAreaAndTheTesterReachesIt) {
    auto session = open(3);
    ASSERT_TRUE(session);
    engine::Scene& scene = session->scene();
    engine::Entity* mouse = scene.find("Mouse");
    engine::Entity* tester = scene.find("NavTester");
    ASSERT_TRUE(mouse && tester);
    session->platform().log.setCapture(true);
    scene.start();
    float nearest = 100;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        const Quat before = mouse->localRotation();
        scene.update(kFrame);
        const Vec3 local = mouse->localPosition();
        ASSERT_LE(std::fabs(local.x), 1.6f) << "frame " << frame;
        ASSERT_LE(std::fabs(local.z), 0.9f) << "frame " << frame;
        ASSERT_LE(engine::angleBetween(before, mouse->localRotation()), kTurnPerFrame + 0.05f);
        const Vec3 gap = mouse->position() - tester->position();
        nearest = std::min(nearest, std::hypot(gap.x, gap.z));
    }
    EXPECT_LT(nearest, 0.5f) << "the tester catches the mouse up";
    for (const engine::Log::Line& line : session->platform().log.lines())
        EXPECT_NE(line.level, engine::Log::Level::Warning) << line.text;
}

TEST_F(ExtrasScene, SameSeedSameReport) {
    const std::string first = report(11, 12);
    EXPECT_NE(first.find("\"mouse\":"), std::string::npos) << first;
    EXPECT_NE(first.find("\"navTest\":"), std::string::npos) << first;
    EXPECT_EQ(report(11, 12), first);
    EXPECT_NE(report(12, 12), first) << "the seed draws the mouse's spots";
}

// What the extras take for granted in a scene is refused at load, naming the entity and field.
TEST(ExtrasWiring, MissingReferencesAreRefused) {
    struct Case {
        const char* what;
        std::function<void(engine::Scene&)> build;
        const char* message;
    };
    const Case cases[] = {
        {"a mouse without its lead point",
         [](engine::Scene& s) { s.createEntity("Mouse").addComponent<MouseBrainScript>(); },
         "entity \"Mouse\", component MouseBrainScript, field \"itsTarget\": is not set"},
        {"a lead point under another parent",
         [](engine::Scene& s) {
             engine::Entity& nest = s.createEntity("Nest");
             engine::Entity& lead = s.createEntity("Lead");
             auto& brain = s.createEntity("Mouse", &nest).addComponent<MouseBrainScript>();
             brain.itsTarget = engine::Ref<engine::Entity>(lead);
         },
         "field \"itsTarget\": must be another entity with the mouse's parent"},
        {"a navigation test without a target",
         [](engine::Scene& s) {
             engine::Entity& e = s.createEntity("Tester");
             e.addComponent<engine::NavMeshAgent>();
             e.addComponent<NavigationTest>();
         },
         "entity \"Tester\", component NavigationTest, field \"targetPoint\": is not set"},
        {"a navigation test without an agent",
         [](engine::Scene& s) {
             engine::Entity& e = s.createEntity("Tester");
             e.addComponent<NavigationTest>().targetPoint = engine::Ref<engine::Entity>(e);
         },
         "entity \"Tester\", component NavigationTest: needs a NavMeshAgent on its entity"},
    };
    for (const Case& c : cases) {
        engine::Platform platform;
        engine::Scene scene(platform);
        c.build(scene);
        const engine::Status r = SceneWiring::check(scene, "extras.json");
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.message().rfind("extras.json: entity ", 0), 0u)
            << c.what << ": " << r.message();
        EXPECT_NE(r.message().find(c.message), std::string::npos) << c.what << ": " << r.message();
    }
}

}  // namespace
}  // namespace venue
