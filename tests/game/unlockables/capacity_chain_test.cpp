/*
 * Plays the chain of capacity upgrades: the stored level chooses the step on show, and paying for
 * it raises the level and the player's chair capacity before the next step grows in. Levels count
 * from 1 and steps from 0, so level 3 shows steps[2], and a level past the last step shows none.
 * Each scene needs build() and any stored level in place before start(), which reads them. Tests
 * of a later run make a new scene and build the chain again.
 */
#include <gtest/gtest.h>

#include "persistence/delete_preference_keys.h"
#include "tests/game/unlockables/chain_fixture.h"
#include "unlockables/capacity_upgrade_parent_script.h"

using namespace venue;
using namespace venue::testing;
using engine::Vec3;

namespace {

struct CapacityChain : ChainFixture {
    static constexpr int kFirstId = 100;
    CapacityUpgradeParentScript* chain = nullptr;

    // Has to be called again for each new scene, since chain, area and steps belong to the scene
    // they were built in. Each step gets its own text for the capacity.
    void build(int stepCount) {
        chain = &addArea<CapacityUpgradeParentScript>(
            "CapacityArea", stepCount, kFirstId,
            &CapacityUpgradeParentScript::CapacityUpgradeUnlockableList,
            &UnlockableContentScript::isCapacityUpgrade);
        gm->capacityUpgradeArea = engine::Ref<engine::Entity>(*area);
        for (Spot& s : steps) {
            auto& label = scene->createEntity("Capacity", s.sign).addComponent<engine::Text>();
            s.script->capacityLevelText = engine::Ref<engine::Text>(label);
        }
    }
    int stored() const { return level(keys::kCapacityUpgradeLevel); }
};

TEST_F(CapacityChain, FirstRunHidesTheAreaUntilTheFirstWeddingOpensIt) {
    build(3);
    start();
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(shownStep(), 0);
    EXPECT_EQ(area->localScale(), Vec3::zero());
    // Waiting a second first shows that the area does not open by itself with time, only on the
    // call below.
    seconds(1);
    EXPECT_EQ(area->localScale(), Vec3::zero());
    chain->OpenCapacityUpgrade();
    seconds(0.25);
    EXPECT_EQ(area->localScale(), (Vec3{1.5f, 1.5f, 1.5f}));
    // The label shows the capacity the player has now, not the one on sale: 5 here, and 6 on the
    // next step after a purchase.
    EXPECT_EQ(steps[0].script->capacityLevelText->text, "5");
}

// What a run after the first wedding shows, from the stored level and the steps' records.
TEST_F(CapacityChain, StoredLevelChoosesTheShownStep) {
    struct Case {
        const char* what;
        int storedLevel;
        std::vector<int> paidSteps;  // 0-based, saved at price 0
        int shown;                   // -1: none
        int levelAfter;
    };
    // A step already saved as paid is passed over and the level moves with it: level 2 with steps
    // 0 and 1 paid goes to 3 and shows steps[2]. From level 3 with all four paid it runs on to 5,
    // one past the end. A level of 40 is kept as it is.
    const Case cases[] = {
        {"first step", 1, {}, 0, 1},
        {"third step", 3, {0, 1}, 2, 3},
        {"bought out", 5, {0, 1, 2, 3}, -1, 5},
        {"far past the end", 40, {}, -1, 40},
        {"step 2 saved paid, level not yet moved", 2, {0, 1}, 2, 3},
        {"every remaining step saved paid", 3, {0, 1, 2, 3}, -1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comes before build(), which adds the chain to the scene made here. It takes the same
        // first id as build(), so the paid records match the steps.
        freshRunAfterFirstWedding(kFirstId, c.paidSteps);
        build(4);
        prefs->setInt(keys::kCapacityUpgradeLevel, c.storedLevel);
        start();
        EXPECT_EQ(area->localScale(), (Vec3{1.5f, 1.5f, 1.5f}));
        EXPECT_EQ(shownStep(), c.shown);
        EXPECT_EQ(stored(), c.levelAfter);
        // With no step shown the index is -1, which must not reach the vector.
        if (c.shown >= 0) {
            EXPECT_GT(steps[c.shown].script->price, 0);
        }
        // Bought steps read as paid, though they are never shown again.
        for (int i : c.paidSteps) EXPECT_TRUE(steps[i].script->isUnlocked()) << i;
        frames(2);
    }
}

// The key reset, placed before the chain, clears the level between its two creation steps.
TEST_F(CapacityChain, LevelClearedBetweenTheCreationStepsShowsTheFirstStep) {
    seedFirstWedding();
    prefs->setInt(keys::kCapacityUpgradeLevel, 3);
    scene->createEntity("Reset").addComponent<DeletePreferenceKeys>();
    build(3);
    start();
    // The level of 3 would have shown steps[2], so a value kept from the first creation step would
    // be caught here.
    EXPECT_EQ(shownStep(), 0);
    EXPECT_EQ(stored(), 1);
}

TEST_F(CapacityChain, BuyingAStepRaisesTheCapacityAndGrowsTheNextStepIn) {
    seedFirstWedding();
    build(4);
    prefs->setInt(keys::kCapacityUpgradeLevel, 2);
    start();
    ASSERT_EQ(shownStep(), 1);
    payOff(*steps[1].script);
    EXPECT_EQ(playerScript->chairStackMaxCapacity, 6);
    EXPECT_EQ(stored(), 3);
    EXPECT_FALSE(touchable(steps[1]));
    EXPECT_TRUE(steps[2].entity().activeSelf());
    EXPECT_FALSE(touchable(steps[2]));
    // The checks fall at 0.3, 0.6 and 0.8 seconds after the purchase: the old step is gone, the
    // next is growing, the next is full size. It can be touched only at the last of these.
    seconds(0.3);
    EXPECT_FALSE(steps[1].entity().activeSelf());  // shrunk away
    EXPECT_EQ(steps[2].entity().localScale(), Vec3::zero());
    seconds(0.3);
    EXPECT_GT(steps[2].entity().localScale().x, 0);  // growing from 0.5 s
    EXPECT_FALSE(touchable(steps[2]));
    seconds(0.2);
    EXPECT_EQ(steps[2].entity().localScale(), Vec3::one());
    EXPECT_TRUE(touchable(steps[2]));
    EXPECT_EQ(steps[2].script->capacityLevelText->text, "6");

    buildScene();  // the raised capacity is in the player record
    seedFirstWedding();
    build(4);
    // No level is set in this run, so steps[2] comes from the level 3 stored by the purchase.
    start();
    EXPECT_EQ(playerScript->chairStackMaxCapacity, 6);
    EXPECT_EQ(shownStep(), 2);
}

TEST_F(CapacityChain, SecondPurchaseSignalDuringAChangeIsIgnored) {
    seedFirstWedding();
    build(4);
    start();
    payOff(*steps[0].script);
    // At 0.4 seconds the next step has not begun to grow, so the signal lands in the middle of the
    // change. By 0.9 seconds the change is over and the same call counts.
    seconds(0.4);
    chain->IncreaseCapacityUpgradeLevel();
    EXPECT_EQ(stored(), 2);
    seconds(0.5);
    EXPECT_EQ(shownStep(), 1);
    chain->IncreaseCapacityUpgradeLevel();  // idle again: taken
    EXPECT_EQ(stored(), 3);
}

// With two steps, buying at level 2 stores 3, one past the end. That level keeps the chain closed
// against further signals and also in the next run.
TEST_F(CapacityChain, BuyingTheLastStepEndsTheChain) {
    seedFirstWedding();
    build(2);
    prefs->setInt(keys::kCapacityUpgradeLevel, 2);
    start();
    payOff(*steps[1].script);
    seconds(1);
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(shownStep(), -1);
    chain->IncreaseCapacityUpgradeLevel();  // the chain stays closed
    EXPECT_EQ(stored(), 3);
    buildScene();
    seedFirstWedding();
    build(2);
    start();
    EXPECT_EQ(shownStep(), -1);
    EXPECT_EQ(playerScript->chairStackMaxCapacity, 6);
}

}  // namespace
