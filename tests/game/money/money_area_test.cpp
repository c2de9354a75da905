#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/collider.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/nrbf_reader.h"
#include "persistence/delete_preference_keys.h"
#include "persistence/game_keys.h"
#include "persistence/player_data.h"
#include "tests/game/game_fixture.h"
#include "tests/support/expect_near.h"

using namespace venue;
using namespace venue::testing;

namespace {

struct MoneyArea : GameFixture {
    MoneyArea() { player->setPosition({50, 0, 50}); }  // out of reach of the piles
    static std::vector<float> heights(const MoneyAreaScript& pile) {
        std::vector<float> h;
        for (const auto& p : pile.moneyList) h.push_back(p->localPosition().y);
        return h;
    }
    // Whole layers of `perLayer` pieces, from the floor up, each 0.1 above the one below.
    static void expectLayers(const MoneyAreaScript& pile, size_t perLayer, size_t layers) {
        const std::vector<float> h = heights(pile);
        ASSERT_EQ(h.size(), perLayer * layers);
        for (size_t i = 0; i < h.size(); ++i)
            EXPECT_NEAR(h[i], 0.05f + 0.1f * static_cast<float>(i / perLayer), 1e-5f) << i;
    }
};

TEST_F(MoneyArea, CreateMoneyLaysLayersOnePieceAtATime) {
    MoneyAreaScript& pile = addPile({0, 0, 0}, 10);
    start();
    pile.startRoutine(pile.CreateMoney(25, 0.1f));
    std::vector<long> createdAt;
    for (int f = 0; f < 200; ++f) {
        const size_t before = pile.moneyList.size();
        frames(1);
        for (size_t i = before; i < pile.moneyList.size(); ++i)
            createdAt.push_back(scene->frameCount());
    }
    ASSERT_EQ(createdAt.size(), 25u);
    EXPECT_EQ(createdAt[0], 2);  // after the first wait of 0.02 s
    for (size_t i = 1; i < createdAt.size(); ++i)
        EXPECT_EQ(createdAt[i] - createdAt[i - 1], 6) << i;  // 0.1 s
    const std::vector<float> h = heights(pile);
    for (size_t i = 0; i < h.size(); ++i)
        EXPECT_NEAR(h[i], i < 10 ? 0.05f : i < 20 ? 0.15f : 0.25f, 1e-5f) << i;
    // Columns follow the references in list order.
    EXPECT_NEAR(pile.moneyList[12]->localPosition().x,
                pile.stackGroundRefList[2]->localPosition().x, 1e-6f);
    EXPECT_EQ(pile.moneyList[0]->parent(), &pile.entity());
}

TEST_F(MoneyArea, CreateMoneyCountsExactly) {
    struct Case {
        int count;
        size_t created;
        float topHeight;
    };
    for (Case c : {Case{10, 10, 0.05f}, Case{0, 0, 0}, Case{3, 3, 0.05f}}) {
        buildScene();
        player->setPosition({50, 0, 50});
        MoneyAreaScript& pile = addPile({0, 0, 0}, 10);
        start();
        pile.startRoutine(pile.CreateMoney(c.count, 0.1f));
        seconds(3);
        ASSERT_EQ(pile.moneyList.size(), c.created) << c.count;
        if (c.created) {
            EXPECT_NEAR(pile.moneyList.back()->localPosition().y, c.topHeight, 1e-5f);
        }
    }
}

TEST_F(MoneyArea, NewFillStartsOnTheIncompleteLayerAtTheFirstReference) {
    MoneyAreaScript& pile = addPile({0, 0, 0}, 10, 13);
    start();
    pile.startRoutine(pile.CreateMoney(1, 0.1f));
    seconds(0.5);
    ASSERT_EQ(pile.moneyList.size(), 14u);
    EXPECT_NEAR(pile.moneyList.back()->localPosition().y, 0.15f, 1e-6f);
    EXPECT_NEAR(pile.moneyList.back()->localPosition().x,
                pile.stackGroundRefList[0]->localPosition().x, 1e-6f);
}

TEST_F(MoneyArea, PieceTakesItsReferencesRotation) {
    MoneyAreaScript& pile = addPile({1, 0, 1}, 2);
    pile.stackGroundRefList[1]->setLocalEulerAngles({0, 40, 0});
    start();
    pile.startRoutine(pile.CreateMoney(2, 0.0f));
    seconds(0.2);
    ASSERT_EQ(pile.moneyList.size(), 2u);
    EXPECT_NEAR(pile.moneyList[1]->eulerAngles().y, 40.0f, 1e-3f);
}

TEST_F(MoneyArea, TutorialPileHasThreeStoredStates) {
    // First run: 30 stored, 3 whole layers of 8 laid, the pile marked as filled.
    MoneyAreaScript* pile = &addPile({0, 0, 0}, 8, 0, true);
    start();
    expectLayers(*pile, 8, 3);
    EXPECT_EQ(pile->moneyCountInTutorialStack, 30);
    EXPECT_EQ(prefs->getInt(keys::kIsTutorialStackFinished), 1);

    // The player empties it: every piece taken lowers the stored count.
    player->setPosition({0, 0, 0});
    seconds(3);
    EXPECT_TRUE(pile->moneyList.empty());
    EXPECT_EQ(prefs->getInt(keys::kMoneyCountInTutorialStack), 6);

    // Filled with pieces left: rebuilt from the stored count in whole layers (6 / 8 is none).
    buildScene();
    pile = &addPile({0, 0, 0}, 8, 0, true);
    start();
    EXPECT_TRUE(pile->moneyList.empty());

    prefs->setInt(keys::kMoneyCountInTutorialStack, 17);
    buildScene();
    pile = &addPile({0, 0, 0}, 8, 0, true);
    start();
    expectLayers(*pile, 8, 2);
    EXPECT_EQ(pile->moneyCountInTutorialStack, 17);

    // Emptied: stays empty.
    prefs->setInt(keys::kMoneyCountInTutorialStack, 0);
    buildScene();
    pile = &addPile({0, 0, 0}, 8, 0, true);
    start();
    EXPECT_TRUE(pile->moneyList.empty());
}

// What a kill after any frame leaves on disk: the player record's total and the tutorial pile's
// stored count. Every piece is either still counted in the pile or already in the total.
TEST_F(MoneyArea, OnDiskEveryTutorialPieceIsInThePileOrInTheTotal) {
    addPile({0, 0, 0}, 8, 0, true);
    start();
    player->setPosition({0, 0, 0});
    for (int f = 0; f < 120; ++f) {
        frames(1);
        auto bytes = engine::readFile(dir.str() + "/player.pemra", 4096);
        const int saved =
            bytes ? PlayerData::fromRecord(
                        *engine::readNrbf(bytes->data(), bytes->size(), PlayerData::schema()))
                        .moneyValue
                  : 0;
        const int stored = engine::PreferenceStore(dir.str() + "/preferences.txt")
                               .getInt(keys::kMoneyCountInTutorialStack);
        ASSERT_EQ(saved / config.moneyValue + stored, 30) << "frame " << f + 1;
    }
    EXPECT_EQ(gm->totalMoney, 240);
}

// Quitting while pieces fly: each collected piece lands and is counted, each paid one is paid,
// and what is saved says so.
TEST_F(MoneyArea, QuitLandsThePiecesInFlight) {
    MoneyAreaScript& pile = addPile({0, 0, 0}, 8, 0, true);
    start();
    player->setPosition({0, 0, 0});
    frames(3);  // the first piece has left the pile and is in the air
    ASSERT_EQ(pile.moneyList.size(), 23u);
    ASSERT_EQ(gm->totalMoney, 0);
    scene->quit();
    EXPECT_EQ(gm->totalMoney, 10);
    EXPECT_EQ(prefs->getInt(keys::kMoneyCountInTutorialStack), 29);
    engine::testing::expectNear(playerScript->stackedMoneyList.back()->localPosition(),
                                anchor->localPosition(), 1e-6f);

    buildScene();
    start();
    EXPECT_EQ(gm->totalMoney, 10);
}

TEST_F(MoneyArea, ResetKeysRefillTheTutorialPileButKeepItsCount) {
    prefs->setInt(keys::kIsTutorialStackFinished, 1);
    prefs->setInt(keys::kMoneyCountInTutorialStack, 6);
    prefs->setInt(keys::kCapacityUpgradeLevel, 3);
    prefs->setInt(keys::kFirstWeddingFinished, 1);
    buildScene();
    scene->createEntity("Reset").addComponent<DeletePreferenceKeys>();
    MoneyAreaScript& pile = addPile({0, 0, 0}, 8, 0, true);
    player->setPosition({50, 0, 50});
    start();
    EXPECT_EQ(prefs->getInt(keys::kCapacityUpgradeLevel), 0);
    EXPECT_EQ(prefs->getInt(keys::kFirstWeddingFinished), 0);
    EXPECT_EQ(pile.moneyList.size(), 24u);  // refilled to 30 because the pile reads as never filled
    EXPECT_EQ(prefs->getInt(keys::kMoneyCountInTutorialStack), 30);
}

TEST_F(MoneyArea, EmptyPileSwitchesItsVolumeOffUntilItHoldsPiecesAgain) {
    MoneyAreaScript& pile = addPile({0, 0, 0}, 4);
    engine::Collider& volume = *pile.entity().getComponent<engine::Collider>();
    start();
    frames(1);
    EXPECT_FALSE(volume.enabled());
    pile.startRoutine(pile.CreateMoney(1, 0.1f));
    seconds(0.1);
    EXPECT_TRUE(volume.enabled());
}

TEST_F(MoneyArea, PileWithoutReferencesStaysEmptyWithAWarning) {
    MoneyAreaScript& pile = addPile({0, 0, 0}, 0);
    start();
    pile.startRoutine(pile.CreateMoney(5, 0.1f));
    seconds(1);
    EXPECT_TRUE(pile.moneyList.empty());
    EXPECT_TRUE(platform.log.contains("has no floor references"));
}

}  // namespace
