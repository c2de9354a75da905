// The shipped venue's carpet, curled as the scene starts: it lies along its run and its far end
// lifts off the floor, every piece above the floor, none tipped onto its edge.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "apps/venue/game_session.h"
#include "engine/core/entity.h"
#include "tests/game/game_fixture.h"
#include "tests/support/shipped_scene.h"
#include "wedding/carpet_roller.h"

namespace venue {
namespace {

using engine::Vec3;

TEST(CarpetPose, TheCurledCarpetRisesAlongItsRunAndNeverDipsUnderTheFloor) {
    testing::TempDir dir;
    std::unique_ptr<GameSession> session = testing::openShippedScene(dir.str(), "venue.json", 0);
    ASSERT_TRUE(session);
    session->scene().start();
    engine::Entity* carpet = session->scene().find("Carpet");
    ASSERT_TRUE(carpet);
    const auto* roller = carpet->getComponent<CarpetRoller>();
    ASSERT_TRUE(roller);
    const float floor = carpet->position().y;

    // A piece is 1.2 m wide and 1 m long from its joint along its own +z.
    float farEnd = floor;
    for (const auto& joint : roller->carpetRigs) {
        ASSERT_TRUE(joint);
        const engine::Entity* piece = nullptr;
        for (const engine::Entity* child : joint->children())
            if (child->name() == "Piece") piece = child;
        ASSERT_TRUE(piece) << joint->name();
        for (const Vec3 corner :
             {Vec3{-0.6f, 0, 0}, Vec3{0.6f, 0, 0}, Vec3{-0.6f, 0, 1}, Vec3{0.6f, 0, 1}})
            EXPECT_GE(piece->transformPoint(corner).y, floor - 0.005f) << joint->name();
        // Across the piece it stays level: a tip about its run would stand it on an edge.
        EXPECT_NEAR(piece->transformPoint({-0.6f, 0, 1}).y, piece->transformPoint({0.6f, 0, 1}).y,
                    0.005f)
            << joint->name();
        farEnd = piece->transformPoint({0, 0, 1}).y;
    }
    EXPECT_GT(farEnd, floor + 0.2f);
}

}  // namespace
}  // namespace venue
