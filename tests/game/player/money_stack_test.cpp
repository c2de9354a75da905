/*
 * Tests the stack of money the player carries: how it is rebuilt from a saved total, and how piles
 * and loose pieces add to it in play. Restore tests write a record, build a scene and start it, in
 * that order, because the record is read at start. Play tests step frames and watch two values
 * that change at different times: a piece joins stackedMoneyList when it leaves its source, but
 * totalMoney rises when it lands. The closing tests cover the overhead display and a player
 * without an anchor.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/camera.h"
#include "engine/physics/rigidbody.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/nrbf_writer.h"
#include "money/money_taker_script.h"
#include "persistence/player_data.h"
#include "persistence/save_system_game_data.h"
#include "tests/game/game_fixture.h"
#include "tests/support/expect_near.h"

using namespace venue;
using namespace venue::testing;
using engine::Vec3;

namespace {

struct MoneyStack : GameFixture {
    // A failed ASSERT in here ends this helper alone; the calling test carries on and fails at its
    // own checks.
    void writePlayerRecord(int money, int capacity, Vec3 at) {
        PlayerData d;
        d.moneyValue = money;
        d.chairStackMaxCapacity = capacity;
        d.playerPosition = {at.x, at.y, at.z};
        auto bytes = engine::writeNrbf(d.toRecord());
        ASSERT_TRUE(
            engine::writeFileAtomically(dir.str() + "/player.pemra", bytes.data(), bytes.size()));
    }
    engine::Entity& loosePiece(Vec3 at) {
        engine::Entity& piece = scene->instantiate(*moneyTemplate, at, engine::Quat::identity());
        // The tag is what lets the taker catch the piece; one instantiated without it is left
        // where it is.
        piece.setTag("Money");
        return piece;
    }
};

TEST_F(MoneyStack, RestoresTheRecordAndRebuildsOnePiecePerTen) {
    struct Case {
        int saved;
        size_t pieces;
    };
    // Integer division sets the piece count: 95 gives 9 pieces and 9 gives none, while the
    // remainder survives in the total.
    for (Case c : {Case{95, 9}, Case{9, 0}, Case{0, 0}, Case{100, 10}}) {  // below 0: damaged
        writePlayerRecord(c.saved, 7, {1.5f, 0, -2.25f});
        buildScene();
        start();
        EXPECT_EQ(playerScript->stackedMoneyList.size(), c.pieces) << c.saved;
        EXPECT_EQ(gm->totalMoney, c.saved);
        EXPECT_EQ(playerScript->moneyValue, c.saved);
        EXPECT_EQ(playerScript->chairStackMaxCapacity, 7);
        EXPECT_EQ(player->position(), (Vec3{1.5f, 0, -2.25f}));
        frames(1);
        EXPECT_EQ(moneyText->text, std::to_string(c.saved));
    }
}

// However large the stored total, the rebuilt stack is bounded; the total stays exactly as
// saved, and the cut is reported once.
TEST_F(MoneyStack, AHugeSavedTotalRebuildsABoundedStackAndKeepsTheTotal) {
    // 10000 and 10009 both divide down to 1000 pieces, while the largest int would ask for
    // 214748364.
    for (int saved : {10000, 10009, 100000000, 2147483647}) {
        writePlayerRecord(saved, 5, {0, 0, 0});
        buildScene();
        // Cleared just before start(), so the count below holds this pass's warnings and none from
        // an earlier total.
        platform.log.clearCaptured();
        start();
        EXPECT_EQ(playerScript->stackedMoneyList.size(),
                  static_cast<size_t>(PlayerScript::kMaxRebuiltPieces))
            << saved;
        EXPECT_EQ(gm->totalMoney, saved);
        int warnings = 0;
        for (const auto& l : platform.log.lines())
            warnings += l.level == engine::Log::Level::Warning ? 1 : 0;
        // A warning is due when pieces are really cut; a total that meets the bound exactly must
        // stay silent.
        EXPECT_EQ(warnings, saved / 10 > PlayerScript::kMaxRebuiltPieces ? 1 : 0) << saved;
        frames(1);
        EXPECT_EQ(moneyText->text, std::to_string(saved));
    }
}

TEST_F(MoneyStack, WithoutARecordTheSceneValuesStand) {
    player->setPosition({2, 0, 3});
    // Differs from the script's own starting value of 5, so a reset to that value would be
    // noticed.
    playerScript->chairStackMaxCapacity = 4;
    start();
    EXPECT_EQ(player->position(), (Vec3{2, 0, 3}));
    EXPECT_EQ(playerScript->chairStackMaxCapacity, 4);
    EXPECT_EQ(gm->totalMoney, 0);
}

TEST_F(MoneyStack, RebuiltPiecesSitInColumnsAtTheAnchor) {
    // The turn and the uneven scale reveal a rebuilt piece that copies the anchor's position but
    // not the rest of its transform.
    anchor->setLocalEulerAngles({0, 30, 0});
    anchor->setLocalScale({0.3f, 0.06f, 0.15f});
    // 170 makes 17 pieces, a full column of 15 and two in the next. The top of the first column is
    // index 14, at 0.1 + 0.075 * 14 = 1.15.
    writePlayerRecord(170, 5, {0, 0, 0});
    start();
    ASSERT_EQ(playerScript->stackedMoneyList.size(), 17u);
    engine::Entity& first = *playerScript->stackedMoneyList[0];
    engine::Entity& sixteenth = *playerScript->stackedMoneyList[15];
    EXPECT_EQ(first.parent(), stackRoot);
    EXPECT_EQ(first.localPosition(), anchor->localPosition());
    EXPECT_NEAR(first.localEulerAngles().y, 30.0f, 1e-3f);
    EXPECT_EQ(first.localScale(), anchor->localScale());
    EXPECT_NEAR(playerScript->stackedMoneyList[14]->localPosition().y, 0.1f + 0.075f * 14, 1e-5f);
    // The 16th piece starts a second column: back at the anchor's height, one step along -z.
    EXPECT_NEAR(sixteenth.localPosition().y, 0.1f, 1e-6f);
    // The step follows the stack root's axis, not the anchor's: turned by the anchor's 30 degrees,
    // z would be about -0.13.
    EXPECT_NEAR(sixteenth.localPosition().z, -0.15f, 1e-6f);
}

TEST_F(MoneyStack, PileHandsOverOnePieceAtATimeAndTheTotalRisesOnLanding) {
    MoneyAreaScript& pile = addPile({0, 0, 0}, 5, 5);
    start();
    frames(3);  // the contact begins, then its first stay: one piece leaves the pile
    EXPECT_EQ(pile.moneyList.size(), 4u);
    EXPECT_EQ(playerScript->stackedMoneyList.size(), 1u);
    EXPECT_EQ(gm->totalMoney, 0);  // still in flight
    seconds(0.05);
    EXPECT_EQ(gm->totalMoney, 10);
    EXPECT_EQ(playerScript->stackedMoneyList[0]->parent(), stackRoot);
}

TEST_F(MoneyStack, TwoPilesShareTheOneGate) {
    // The piles lie 0.2 to either side of the player and their triggers reach 0.9 from the centre,
    // so the player touches both from the start.
    MoneyAreaScript& a = addPile({0, 0, 0.2f}, 5, 10);
    MoneyAreaScript& b = addPile({0, 0, -0.2f}, 5, 10);
    start();
    size_t carried = 0;
    // Far enough back that the first piece taken passes the gap check.
    int lastTake = -100;
    for (int f = 1; f <= 120; ++f) {
        frames(1);
        const size_t now = playerScript->stackedMoneyList.size();
        ASSERT_LE(now, carried + 1) << "two pieces in one frame at " << f;
        if (now > carried) {
            EXPECT_GE(f - lastTake, 3) << "gate reopened early at frame " << f;  // 0.05 s
            lastTake = f;
        }
        carried = now;
    }
    // Pieces may move but not vanish or double: the two piles and the stack must still add up to
    // the 20 laid out.
    EXPECT_EQ(a.moneyList.size() + b.moneyList.size() + carried, 20u);
    // A single pile holds 10, so more than that on the stack must have come from both.
    EXPECT_GT(carried, 10u);  // both piles gave
}

TEST_F(MoneyStack, LoosePiecesAreCaughtWithoutTheGate) {
    engine::Entity& taker = scene->createEntity("MoneyTaker", player);
    auto& volume = taker.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {1.6f, 1, 1.6f};
    taker.addComponent<MoneyTakerScript>();
    start();
    engine::Entity& p1 = loosePiece({0.3f, 0.2f, 0});
    engine::Entity& p2 = loosePiece({-0.3f, 0.2f, 0});
    engine::Entity& other =
        scene->instantiate(*moneyTemplate, {0, 0.2f, 0.3f}, engine::Quat::identity());
    for (engine::Entity* p : {&p1, &p2, &other}) {
        auto& box = p->addComponent<engine::BoxCollider>();
        box.size = {0.3f, 0.06f, 0.15f};
        // Without gravity the pieces hover at height 0.2, inside the taker's volume, while the
        // frames run.
        p->addComponent<engine::Rigidbody>().useGravity = false;
    }
    frames(2);
    EXPECT_EQ(playerScript->stackedMoneyList.size(),
              2u);  // both in the same step; the untagged one stays
    seconds(0.1);
    EXPECT_EQ(gm->totalMoney, 20);
    // The caught entity itself joins the stack, so p1 is still valid here. Having lost its
    // collider, it cannot set off further contacts while carried.
    EXPECT_EQ(p1.getComponent<engine::Collider>(), nullptr);
    EXPECT_EQ(p1.getComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(p1.parent(), stackRoot);
    EXPECT_EQ(other.parent(), nullptr);
}

}  // namespace

namespace {

TEST_F(MoneyStack, OverheadBarAndLabelFaceTheMainCamera) {
    engine::Entity& cam = scene->createEntity("Main Camera");
    cam.setTag("MainCamera");
    cam.setPosition({0, 10, -10});
    cam.addComponent<engine::Camera>();
    engine::Entity& bar = scene->createEntity("Bar", player);
    engine::Entity& label = scene->createEntity("Max", player);
    bar.setLocalPosition({0, 2, 0});
    label.setLocalPosition({0, 2.5f, 0});
    playerScript->chairFillBarBack = engine::Ref<engine::Entity>(bar);
    playerScript->maxCapacityText = engine::Ref<engine::Entity>(label);
    start();
    frames(1);
    // Each element must face the camera from its own place: the bar looks along (0, 8, -10) and
    // the label along (0, 7.5, -10), so one shared rotation would not pass.
    for (engine::Entity* e : {&bar, &label})
        engine::testing::expectNear(e->forward(), (cam.position() - e->position()).normalized());
}

}  // namespace

namespace {

TEST_F(MoneyStack, WithoutAStackAnchorPilesKeepTheirPieces) {
    MoneyAreaScript& pile = addPile({0, 0, 0}, 5, 5);
    // Replaces the reference set by buildScene() with an empty one, and does so before start().
    playerScript->moneyFirstPosRef = engine::Ref<engine::Entity>();
    start();
    // Three frames of contact are enough for a hand-over when there is an anchor, so a whole
    // second without one shows that the pile is refused.
    seconds(1);
    EXPECT_EQ(pile.moneyList.size(), 5u);
    EXPECT_TRUE(playerScript->stackedMoneyList.empty());
}

}  // namespace
