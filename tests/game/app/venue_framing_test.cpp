// The gameplay view of the shipped venue keeps the character in the picture: on a walk along
// every wall of the venue, on a 9:16 portrait screen, on a taller phone and in landscape, the
// character's feet and head project inside the picture and nothing solid stands between the
// camera and the character.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "apps/venue/game_session.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_director.h"
#include "engine/camera/focus_camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "tests/game/game_fixture.h"
#include "tests/support/shipped_scene.h"

namespace venue {
namespace {

using engine::Vec2;
using engine::Vec3;
using testing::kFrame;

constexpr float kHeadHeight = 1.8f;
constexpr float kChestHeight = 1.0f;
constexpr float kMargin = 0.04f;  // of the picture's width or height

// Joystick legs from the start at (0, 0, -6): to the south wall, the south-west corner, the
// north-west, the north-east, the south-east corner and back into the middle.
struct Leg {
    Vec2 stick;
    float seconds;
};
constexpr Leg kWalk[] = {{{0, -1}, 1.5f}, {{-1, 0}, 2}, {{0, 1}, 6},
                         {{1, 0}, 7.5f},  {{0, -1}, 6}, {{-1, 0}, 3}};

std::string text(Vec3 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

bool within(const engine::Entity* e, const engine::Entity& root) {
    for (; e; e = e->parent())
        if (e == &root) return true;
    return false;
}

// A screen size in pixels, named as the test's name has it.
struct Screen {
    int width, height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
    friend void PrintTo(const Screen& s, std::ostream* out) { *out << s.name(); }
};

struct VenueFraming : ::testing::TestWithParam<Screen> {
    testing::TempDir dir;
    std::unique_ptr<GameSession> session;
    engine::Entity* player = nullptr;
    int samples = 0, gameplaySamples = 0;
    Vec3 lowest{1e9f, 0, 1e9f}, highest{-1e9f, 0, -1e9f};

    void SetUp() override {
        session = testing::openShippedScene(dir.str(), "venue.json", 0);
        ASSERT_TRUE(session);
        const Screen screen = GetParam();
        session->platform().input.setScreenSize(
            {static_cast<float>(screen.width), static_cast<float>(screen.height)});
        session->scene().start();
        player = session->scene().find("Player");
        ASSERT_TRUE(player);
        seconds(3);  // the first run's reveal of the lanterns hands the view back
    }

    void seconds(float s) {
        for (int f = 0; f < static_cast<int>(s * 60 + 0.5f); ++f) {
            session->scene().update(kFrame);
            if (f % 10 == 0) look();
        }
    }

    // The character as the main camera sees it now, while the gameplay camera has the view.
    void look() {
        engine::Scene& scene = session->scene();
        const engine::FocusCamera* live = scene.system<engine::CameraDirector>().liveCamera();
        ++samples;
        if (!live || live->entity().name() != "GameplayCamera" ||
            scene.system<engine::CameraDirector>().blending())
            return;
        ++gameplaySamples;
        const engine::Camera& camera = *engine::Camera::main(scene);
        const Vec3 feet = player->position();
        lowest = {std::min(lowest.x, feet.x), 0, std::min(lowest.z, feet.z)};
        highest = {std::max(highest.x, feet.x), 0, std::max(highest.z, feet.z)};
        for (float height : {0.0f, kHeadHeight}) {
            const Vec3 v = camera.worldToViewport(feet + Vec3{0, height, 0});
            EXPECT_GT(v.z, 0) << "behind the camera at " << text(feet);
            EXPECT_TRUE(v.x >= kMargin && v.x <= 1 - kMargin && v.y >= kMargin &&
                        v.y <= 1 - kMargin)
                << "at " << text(feet) << " height " << height << ": viewport " << text(v);
        }
        const Vec3 eye = camera.entity().position();
        const Vec3 chest = feet + Vec3{0, kChestHeight, 0};
        engine::RaycastHit hit;
        const bool blocked = scene.system<engine::PhysicsWorld>().raycast(
            eye, chest - eye, distance(eye, chest), ~0u, &hit, false);
        EXPECT_TRUE(!blocked || within(&hit.collider->entity(), *player))
            << "at " << text(feet) << " the view is blocked by " << hit.collider->entity().name();
    }
};

TEST_P(VenueFraming, TheCharacterStaysInViewAlongEveryWall) {
    engine::Joystick* stick = session->joystick();
    ASSERT_TRUE(stick);
    for (const Leg& leg : kWalk) {
        stick->setInput(leg.stick);
        seconds(leg.seconds);
    }
    stick->setInput({});
    // The walk reached every wall, and the gameplay camera had the view nearly all the way.
    EXPECT_LT(lowest.x, -5);
    EXPECT_GT(highest.x, 17);
    EXPECT_LT(lowest.z, -9);
    EXPECT_GT(highest.z, 9);
    EXPECT_GT(gameplaySamples, samples * 9 / 10);
}

// At the start, away from the walls, the character sits a little below the middle of the
// picture, so more of the room ahead is seen.
TEST_P(VenueFraming, TheCharacterStartsSlightlyBelowTheMiddle) {
    const engine::Camera& camera = *engine::Camera::main(session->scene());
    const Vec3 v = camera.worldToViewport(player->position());
    EXPECT_NEAR(v.x, 0.5f, 1e-3f);
    EXPECT_GT(v.y, 0.3f);
    EXPECT_LT(v.y, 0.5f);
}

// Every label the venue shows in the world (prices, the room's couples, the capacity steps, the
// bars' texts) turns its readable side, its +z, to the gameplay camera: a label turned away reads
// mirrored.
TEST_P(VenueFraming, EveryWorldLabelReadsTheRightWayRound) {
    const Vec3 eye = engine::Camera::main(session->scene())->entity().position();
    int labels = 0;
    for (const auto& e : session->scene().entities()) {
        const auto* canvas = e->getComponent<engine::Canvas>();
        if (!canvas || canvas->renderMode != engine::Canvas::RenderMode::WorldSpace ||
            !e->activeInHierarchy() || !e->getComponentInChildren<engine::Text>())
            continue;
        ++labels;
        EXPECT_GT(dot(e->forward(), eye - e->position()), 0)
            << e->name() << " at " << text(e->position()) << " reads mirrored from the camera";
    }
    EXPECT_GT(labels, 5);
}

// Portrait 9:16, a taller phone (390 x 844 points at three pixels a point) and landscape.
INSTANTIATE_TEST_SUITE_P(Screens, VenueFraming,
                         ::testing::Values(Screen{1080, 1920}, Screen{1170, 2532},
                                           Screen{1920, 1080}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return info.param.name();
                         });

}  // namespace
}  // namespace venue
