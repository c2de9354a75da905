/*
 * Drives the game manager through whole frames and checks how stick input becomes movement,
 * turning, animation and saves, and how the money total behaves. Most tests arrange the scene,
 * call start() and then use step(), which sets the stick, runs one frame and returns the distance
 * moved. Walls have to be in place before start(). Saves are counted through pathLines(), which
 * shows whether a frame or a payment wrote the player record.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "tests/game/game_fixture.h"
#include "tests/support/expect_near.h"

using namespace venue;
using namespace venue::testing;
using engine::Vec3;

namespace {

using engine::testing::expectNear;

struct Movement : GameFixture {
    engine::Animator& animator() { return *player->getComponent<engine::Animator>(); }
    // One frame with the stick at (h, v); returns how far the character went.
    Vec3 step(float h, float v) {
        joystick->setInput({h, v});
        const Vec3 before = player->position();
        frames(1);
        // Returning the difference lets a test take many steps in one scene without resetting the
        // character between them.
        return player->position() - before;
    }
};

TEST_F(Movement, DeadZoneIsStrictAndSpeedIgnoresHowFarTheStickIsPushed) {
    start();
    struct Case {
        float h, v;
        Vec3 moved;
    };
    // An axis at exactly 0.02 does not move the character, while 0.021 gives a full step of 0.1.
    // The length stays 0.1 whatever the push: half a push gives -0.1, and (1, 1) gives 0.1 /
    // sqrt(2) = 0.0707107 on each axis.
    const Case cases[] = {
        {0.02f, 0.02f, {0, 0, 0}}, {0.021f, 0, {0.1f, 0, 0}},           {0, -0.021f, {0, 0, -0.1f}},
        {0, 0.02f, {0, 0, 0}},     {1, 1, {0.0707107f, 0, 0.0707107f}}, {-0.5f, 0, {-0.1f, 0, 0}},
    };
    for (const Case& c : cases) expectNear(step(c.h, c.v), c.moved);
}

TEST_F(Movement, EveryMovingFrameSavesThePlayerRecordAndIdleFramesDoNot) {
    start();
    step(0, 0);
    EXPECT_EQ(pathLines(), 0);
    step(0, 1);
    step(0, 1);
    EXPECT_EQ(pathLines(), 2);
    EXPECT_TRUE(platform.log.contains("path: " + dir.str() + "/player.pemra"));
}

TEST_F(Movement, YawFollowsTheStick) {
    start();
    struct Case {
        float h, v, yaw;
    };
    // Read back in [0, 360): right is set as -270, left as -90, down as -180.
    for (Case c : {Case{0, 1, 0}, Case{1, 0, 90}, Case{-1, 0, 270}, Case{0, -1, 180},
                   Case{0.7071f, 0.7071f, 45}}) {
        step(c.h, c.v);
        const float yaw = player->eulerAngles().y;
        // fmod keeps the sign of its first argument, so 360 is added first: -90 becomes 270, and
        // 90 becomes 450 and then 90 again.
        EXPECT_NEAR(std::fmod(yaw + 360.0f, 360.0f), c.yaw, 1e-3f) << c.h << "," << c.v;
    }
    EXPECT_FLOAT_EQ(GameManager::AngleInDeg(Vec3::zero(), {1, 0, 0}), 180.0f);  // atan2(+0, -1)
}

TEST_F(Movement, WallAheadBlocksTheMoveButTheCharacterStillTurns) {
    engine::Entity& wall = scene->createEntity("Wall");
    wall.setLayer(9);  // "Wall"
    // The box is 0.2 deep and centred at 0.3, so it begins at 0.3 - 0.1 = 0.2. With a height of 1
    // and its centre at 0.5 it reaches from 0 to 1.
    wall.setPosition({0, 0.5f, 0.3f});
    wall.addComponent<engine::BoxCollider>().size = {2, 1, 0.2f};  // near face 0.2 ahead
    start();
    frames(2);

    EXPECT_EQ(step(0, 1), Vec3::zero());  // straight into the wall
    EXPECT_EQ(pathLines(), 0);

    // Steered away: this frame only turns (the probe still looks at the wall) ...
    EXPECT_EQ(step(1, 0), Vec3::zero());
    // The yaw has changed although the position has not, so turning does not depend on the probe.
    // Without this the character could never steer away from a wall.
    EXPECT_NEAR(player->eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(pathLines(), 0);
    // ... the next one moves.
    expectNear(step(1, 0), {0.1f, 0, 0});
    EXPECT_EQ(pathLines(), 1);
}

// The box has the same place and size as in the wall test and differs only in its layer, so the
// layer alone decides whether it blocks.
TEST_F(Movement, WallOnAnotherLayerDoesNotBlock) {
    engine::Entity& crate = scene->createEntity("Crate");
    crate.setPosition({0, 0.5f, 0.3f});
    crate.addComponent<engine::BoxCollider>().size = {2, 1, 0.2f};
    start();
    frames(2);
    expectNear(step(0, 1), {0, 0, 0.1f});
}

TEST_F(Movement, WallProbeReachesAQuarterUnitAhead) {
    struct Case {
        float nearFace;  // distance of the wall's near face ahead of the character
        Vec3 moved;
    };
    // The two distances lie just either side of 0.25: a face at 0.24 stops the step and one at
    // 0.26 lets it through.
    for (Case c : {Case{0.24f, {0, 0, 0}}, Case{0.26f, {0, 0, 0.1f}}}) {
        // Each distance gets a scene of its own, so the first wall is not in the way of the
        // second. The wall must be created after this call.
        buildScene();
        engine::Entity& wall = scene->createEntity("Wall");
        wall.setLayer(9);  // "Wall"
        // The position is that of the centre, half the depth of 0.2 behind the near face: 0.24 +
        // 0.1 = 0.34.
        wall.setPosition({0, 0.5f, c.nearFace + 0.1f});
        wall.addComponent<engine::BoxCollider>().size = {2, 1, 0.2f};
        start();
        frames(2);
        expectNear(step(0, 1), c.moved);
    }
}

TEST_F(Movement, IdleFiresTheTriggerEveryFrameOnlyWithoutChairs) {
    start();
    step(0, 1);
    EXPECT_TRUE(animator().getBool("walk"));
    for (int i = 0; i < 3; ++i) step(0, 0);
    EXPECT_FALSE(animator().getBool("walk"));
    // Three idle frames give three triggers, so it fires on each idle frame and not just on the
    // change from walking.
    EXPECT_EQ(animator().triggerCount("carrying_to_idle"), 3);

    engine::Entity& chair = scene->createEntity("Chair");
    // One entry in the list is enough to count as carrying: walking then sets "transport_walk" in
    // place of "walk", and the idle frame below leaves the trigger count at 3.
    playerScript->stackedChairList.emplace_back(chair);
    step(0, 1);
    EXPECT_TRUE(animator().getBool("transport_walk"));
    EXPECT_FALSE(animator().getBool("walk"));
    step(0, 0);
    EXPECT_FALSE(animator().getBool("transport_walk"));
    EXPECT_EQ(animator().triggerCount("carrying_to_idle"), 3);
}

TEST_F(Movement, MoneyTotalIsShownAndMirroredIntoThePlayerRecord) {
    start();
    gm->AddMoney();
    gm->AddMoney();
    EXPECT_EQ(gm->GetTotalMoney(), 20);
    EXPECT_EQ(playerScript->moneyValue, 20);
    // Each AddMoney() saves the record at once, before any frame has run. The shown text is
    // checked only after a frame.
    EXPECT_EQ(pathLines(), 2);
    frames(1);
    EXPECT_EQ(moneyText->text, "20");
    // 20 less three payments of 10 gives -10.
    for (int i = 0; i < 3; ++i) gm->PayMoney();  // no lower bound
    EXPECT_EQ(gm->GetTotalMoney(), -10);
    EXPECT_EQ(playerScript->moneyValue, -10);
}

// A total restored at the end of the int32 range holds there instead of overflowing.
TEST_F(Movement, MoneyTotalHoldsAtTheLimitsOfItsRange) {
    start();
    // Adding 10 would pass the limit by 5, and signed overflow is undefined in C++, so the sum has
    // to be held at INT_MAX.
    gm->totalMoney = INT_MAX - 5;
    gm->AddMoney();
    EXPECT_EQ(gm->GetTotalMoney(), INT_MAX);
    EXPECT_EQ(playerScript->moneyValue, INT_MAX);
    gm->totalMoney = INT_MIN + 5;
    gm->PayMoney();
    EXPECT_EQ(gm->GetTotalMoney(), INT_MIN);
    // Counting goes on from the limit itself: the part cut off by the payment is not remembered,
    // so the result is INT_MIN + 10.
    gm->AddMoney();
    EXPECT_EQ(gm->GetTotalMoney(), INT_MIN + 10);
}

TEST_F(Movement, StoppedGameDoesNothing) {
    gm->isGameStarted = false;
    start();
    // Set after start(), so any frame that writes the money text would replace it.
    moneyText->text = "untouched";
    EXPECT_EQ(step(0, 1), Vec3::zero());
    EXPECT_EQ(moneyText->text, "untouched");
}

}  // namespace
