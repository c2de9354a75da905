// The player's chair stack: the chair base's bar and pick-up, placing into slot groups, the
// shrink-away at a wedding's start, and the chairs' wait bars and guests.
#include <gtest/gtest.h>

#include "tests/game/venue_fixture.h"
#include "tests/support/expect_near.h"

using namespace venue;
using namespace venue::testing;
using engine::Vec3;
using engine::testing::expectNear;

namespace {

struct ChairStack : VenueFixture {
    engine::Animator& animator() { return *player->getComponent<engine::Animator>(); }
    ChairScript& chairIn(int group, int slot) {
        return *groups[group]->chairSlotList[slot].chairOnThisSlot->getComponent<ChairScript>();
    }
};

TEST_F(ChairStack, TheBarFillsInTwoSecondsThenChairsComeOnePerPickUpToTheCapacity) {
    playerScript->chairStackMaxCapacity = 3;
    gm->isGameStarted = false;  // no idle step to clear the walk bools
    start();
    stand(kBase);
    seconds(1.9);
    EXPECT_EQ(carried(), 0);
    seconds(0.25);  // full: the first chair is taken
    EXPECT_EQ(carried(), 1);
    seconds(0.21);
    EXPECT_EQ(carried(), 2);
    seconds(1);
    EXPECT_EQ(carried(), 3);  // the capacity
    // Chair n lands 0.15 n above the anchor, with its pose.
    expectNear(playerScript->stackedChairList[2]->localPosition(), {0, 0.2f + 0.30f, -0.2f});
    EXPECT_EQ(playerScript->stackedChairList[2]->parent(), stackRoot);
    EXPECT_TRUE(animator().getBool("transport_walk"));
    EXPECT_FALSE(animator().getBool("walk"));
}

TEST_F(ChairStack, LeavingTheBaseBeforeTheBarIsFullStartsItAgainFromEmpty) {
    start();
    stand(kBase);
    seconds(1.5);
    stand(kAway);
    frames(2);
    stand(kBase);
    seconds(1.5);
    EXPECT_EQ(carried(), 0);
    seconds(0.7);
    EXPECT_EQ(carried(), 1);
}

TEST_F(ChairStack, PlacesIntoTheFirstFreeSlotsAndKeepsWhatHasNoRoom) {
    start();
    pickUp(3);
    ASSERT_EQ(carried(), 3);
    engine::Ref<engine::Entity> top = playerScript->stackedChairList.back();
    stand(kGroup[0]);
    seconds(0.05);
    // The top chair, claimed at once and flying to the first slot's pose.
    EXPECT_EQ(groups[0]->chairSlotList[0].chairOnThisSlot, top);
    EXPECT_FALSE(groups[0]->chairSlotList[0].emptySlotImage->activeSelf());
    EXPECT_EQ(carried(), 2);
    seconds(1);
    EXPECT_EQ(carried(), 1);  // the group has two slots
    EXPECT_EQ(groups[0]->filledCount(), 2);
    EXPECT_EQ(top->parent(), &groups[0]->entity());
    expectNear(top->localPosition(), groups[0]->chairSlotList[0].chairRef->localPosition());
    EXPECT_TRUE(top->getComponent<ChairScript>()->isPlacedToChairSlot);
}

TEST_F(ChairStack, ASlotWhoseChairWasDestroyedIsFilledFirst) {
    start();
    pickUp(2);
    placeAll();
    ASSERT_EQ(groups[0]->filledCount(), 2);
    scene->destroy(*groups[0]->chairSlotList[0].chairOnThisSlot);
    frames(1);
    EXPECT_TRUE(groups[0]->chairSlotList[0].isEmpty());
    pickUp(1);
    placeAll();
    EXPECT_EQ(groups[0]->filledCount(), 2);
    EXPECT_EQ(carried(), 0);
}

TEST_F(ChairStack, PlacingTheLastChairSetsWalkAtOnceAndClearsTransportWalkLater) {
    gm->isGameStarted = false;  // no idle step to clear the walk bools
    start();
    pickUp(2);
    stand(kGroup[0]);
    frames(1);  // the first of two: both bools unchanged
    EXPECT_TRUE(animator().getBool("transport_walk"));
    EXPECT_FALSE(animator().getBool("walk"));
    seconds(0.2);  // the gate reopens: the last chair goes
    EXPECT_EQ(carried(), 0);
    EXPECT_TRUE(animator().getBool("walk"));
    EXPECT_TRUE(animator().getBool("transport_walk"));
    frames(2);
    EXPECT_FALSE(animator().getBool("transport_walk"));
}

TEST_F(ChairStack, DestroyStackedChairsShrinksFromTheTopOnePerTenthOfASecond) {
    start();
    pickUp(3);
    std::vector<engine::Ref<engine::Entity>> chairs = playerScript->stackedChairList;
    gm->startRoutine(playerScript->DestroyStackedChairs());
    seconds(0.12);
    EXPECT_EQ(carried(), 2);
    EXPECT_FALSE(chairs[2]);
    EXPECT_TRUE(chairs[1]);
    seconds(0.2);
    EXPECT_EQ(carried(), 0);
    // With no chairs it ends at once.
    gm->startRoutine(playerScript->DestroyStackedChairs());
    EXPECT_EQ(carried(), 0);
}

// The press that starts a wedding shrinks the stack while the player may still be placing
// chairs: the placed chair leaves the stack once, is not destroyed, and nothing is indexed past
// the stack's end.
TEST_F(ChairStack, ShrinkingWhilePlacingNeitherLosesNorDoublesAChair) {
    start();
    pickUp(3);
    stand(kGroup[0]);
    gm->startRoutine(playerScript->DestroyStackedChairs());
    seconds(1);
    EXPECT_EQ(carried(), 0);
    // What was placed is still there, whole, and counted once.
    int alive = 0;
    for (const ChairSlot& slot : groups[0]->chairSlotList)
        if (slot.chairOnThisSlot) {
            ++alive;
            EXPECT_EQ(slot.chairOnThisSlot->localScale(), slot.chairRef->localScale());
        }
    EXPECT_GE(alive, 1);
    frames(5);
    EXPECT_EQ(groups[0]->filledCount(), alive);
}

TEST_F(ChairStack, UpgradingTheCapacityTwiceFromFiveGivesSevenAndSavesTwice) {
    start();
    const int before = pathLines();
    playerScript->UpgradeChairCapacity();
    playerScript->UpgradeChairCapacity();
    EXPECT_EQ(playerScript->chairStackMaxCapacity, 7);
    EXPECT_EQ(pathLines() - before, 2);
}

TEST_F(ChairStack, ALandedChairFillsItsBarInTwoSecondsThenSeatsAGuest) {
    start();
    pickUp(1);
    stand(kGroup[0]);
    seconds(0.3);  // landed (0.15 s after the first contact)
    stand(kAway);
    ChairScript& chair = chairIn(0, 0);
    ASSERT_TRUE(chair.isPlacedToChairSlot);
    EXPECT_TRUE(chair.chairCanvas->activeSelf());
    EXPECT_FALSE(chair.guest());
    seconds(1.7);
    EXPECT_FALSE(chair.guest());
    EXPECT_LT(chair.guestFill(), 1.0f);
    seconds(0.3);
    ASSERT_TRUE(chair.guest());
    EXPECT_EQ(chair.guestFill(), 1.0f);
    EXPECT_EQ(chair.guest()->parent(), &chair.entity());
    expectNear(chair.guest()->localPosition(), {0, 0.5f, 0});
    EXPECT_EQ(chair.guest()->getComponent<engine::Animator>()->triggerCount("sit"), 1);
    frames(1);
    EXPECT_FALSE(chair.chairCanvas->activeSelf());
}

TEST_F(ChairStack, InTheFollowerVariantAChairSeatsNoGuestButStillPopsItsPiece) {
    gm->cpiFollowerGuests = true;
    start();
    pickUp(1);
    placeAll();
    seconds(3);
    ChairScript& chair = chairIn(0, 0);
    EXPECT_FALSE(chair.guest());
    EXPECT_FALSE(chair.chairCanvas->activeSelf());
    table->startRoutine(chair.GuestClap(), {engine::Ref<engine::Object>(chair)});
    seconds(2);
    EXPECT_TRUE(chair.chairMesh->activeSelf());  // no guest: no clap, no break
    const size_t before = scene->findWithTag("Money").size();
    chair.DestroyChair();
    EXPECT_EQ(scene->findWithTag("Money").size(), before + 1);
}

// Clap, fall (one of two, drawn for every guest) and break; a chair without a guest does none.
TEST_F(ChairStack, AGuestClapsFallsAndItsChairBreaks) {
    start();
    pickUp(2);
    placeAll();
    seconds(2.5);
    ChairScript& seated = chairIn(0, 0);
    ASSERT_TRUE(seated.guest());
    table->startRoutine(seated.GuestClap(), {engine::Ref<engine::Object>(seated)});
    auto& guestAnimator = *seated.guest()->getComponent<engine::Animator>();
    EXPECT_EQ(guestAnimator.triggerCount("clap"), 1);
    seconds(1.8);
    EXPECT_EQ(guestAnimator.triggerCount("fall1") + guestAnimator.triggerCount("fall2"), 1);
    EXPECT_TRUE(seated.chairMesh->activeSelf());
    seconds(0.2);
    EXPECT_FALSE(seated.chairMesh->activeSelf());
    EXPECT_TRUE(seated.chairDetach->activeSelf());
    EXPECT_TRUE(seated.chairDetach->child(0)->getComponent<engine::Rigidbody>()->useGravity);
}

TEST_F(ChairStack, ARemovedChairPopsOneLoosePieceAndShrinksAwayWithItsGuest) {
    start();
    pickUp(1);
    placeAll();
    seconds(2.5);
    ChairScript& chair = chairIn(0, 0);
    engine::Ref<engine::Entity> guest(chair.guest());
    engine::Ref<engine::Entity> chairEntity(&chair.entity());
    const Vec3 where = chair.entity().position();
    chair.DestroyChair();
    std::vector<engine::Entity*> loose = scene->findWithTag("Money");
    ASSERT_EQ(loose.size(), 1u);
    EXPECT_EQ(loose[0]->parent(), nullptr);
    EXPECT_EQ(loose[0]->layer(), 8);
    expectNear(loose[0]->position(), where);
    EXPECT_TRUE(loose[0]->getComponent<engine::Rigidbody>());
    seconds(0.2);
    EXPECT_FALSE(chairEntity);
    EXPECT_FALSE(guest);
}

}  // namespace
