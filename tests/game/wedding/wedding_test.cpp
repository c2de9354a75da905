// The preparing room and its couples, the wedding table's pad, start and ceremony, the start
// button, and the kiss and carpet.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/storage/preference_store.h"
#include "persistence/game_keys.h"
#include "tests/game/venue_fixture.h"
#include "tests/support/expect_near.h"
#include "wedding/carpet_roller.h"

using namespace venue;
using namespace venue::testing;
using engine::Vec3;
using engine::testing::expectNear;

namespace {

struct Wedding : VenueFixture {
    engine::Entity* couple() { return room->currentCivilCouple.get(); }
    CivilCoupleParentScript& coupleScript() {
        return *couple()->getComponent<CivilCoupleParentScript>();
    }
    float buttonY() const { return button->anchoredPosition().y; }
    bool padShown() const { return table->startWeddingCanvas->activeSelf(); }
    int roomPriority() const { return roomCamera->getComponent<engine::FocusCamera>()->priority(); }
};

TEST_F(Wedding, TheRoomMakesOneCoupleWhoWalksInAndBecomesTheWeddingPair) {
    start();
    frames(1);
    ASSERT_TRUE(couple());
    EXPECT_EQ(room->coupleCapacity, 1);
    EXPECT_EQ(room->capacityText->text, "0/1");
    expectNear(couple()->position(), {14, 0, 0});
    const float yaw = couple()->eulerAngles().y;
    seconds(3.8);
    EXPECT_EQ(room->capacityText->text, "1/1");
    expectNear(couple()->position(), {10, 0, 1});
    EXPECT_TRUE(coupleScript().hasArrived());
    EXPECT_TRUE(coupleScript().groomBrideParent->activeSelf());
    EXPECT_NEAR(std::fmod(yaw - couple()->eulerAngles().y + 360.0f, 360.0f), 90.0f, 1e-3f);
    EXPECT_TRUE(room->isCapacityFull());
    seconds(2);
    EXPECT_EQ(room->coupleCapacity, 1);  // never a second couple
}

// The pad shows on a landing while a couple is counted; filling it in 0.5 s slides the button
// up to exactly 175; leaving the pad empties it and closes the button.
TEST_F(Wedding, ALandedChairOffersThePadAndThePadOpensAndClosesTheButton) {
    readyForWedding();
    EXPECT_TRUE(padShown());
    openButton();
    EXPECT_EQ(buttonY(), GameManager::kButtonOpenY);
    EXPECT_EQ(gm->activatedWeddingTable.get(), table);
    stand(kAway);
    seconds(0.3);
    EXPECT_EQ(buttonY(), GameManager::kButtonClosedY);
    EXPECT_FALSE(gm->activatedWeddingTable);
    EXPECT_EQ(table->startWeddigFillerValue, 0);
    // Pressing a closed button does nothing.
    press();
    EXPECT_FALSE(table->isWeddingActive);
}

TEST_F(Wedding, OpeningWhileMovingOrOpenOrDuringTheCurrentTablesWeddingChangesNothing) {
    readyForWedding();
    engine::Entity& other = scene->createEntity("OtherTable");
    other.addComponent<WeddingTableScript>();
    gm->OpenStartWeddingButton(table->entity());
    gm->OpenStartWeddingButton(other);  // while the slide runs
    EXPECT_EQ(gm->activatedWeddingTable.get(), table);
    seconds(0.3);
    gm->OpenStartWeddingButton(other);  // already open
    EXPECT_EQ(gm->activatedWeddingTable.get(), table);
    gm->CloseStartWeddingButton();
    seconds(0.3);
    table->isWeddingActive = true;
    gm->OpenStartWeddingButton(other);
    seconds(0.3);
    EXPECT_EQ(buttonY(), GameManager::kButtonClosedY);
    EXPECT_FALSE(gm->activatedWeddingTable);
}

// The whole wedding from the press, at 60 frames per second: the couple walks 6.70 s, then kiss
// and confetti, claps and falls, ten pieces of pay, chairs removed with a loose piece each, the
// couple cleared and the first wedding's reveals.
TEST_F(Wedding, AWholeWeddingFromThePress) {
    readyForWedding(2);
    seconds(2.5);  // both guests seated
    pickUp(2);     // two more carried: they shrink away at the press
    openButton();
    press();
    EXPECT_TRUE(table->isWeddingActive);
    EXPECT_EQ(roomPriority(), 15);
    seconds(0.5);
    EXPECT_EQ(carried(), 0);
    EXPECT_FALSE(padShown());
    EXPECT_EQ(buttonY(), GameManager::kButtonClosedY);
    seconds(1.8);  // 2.3 s
    EXPECT_EQ(roomPriority(), 5);
    seconds(4.3);  // 6.6 s: not arrived
    EXPECT_FALSE(table->confetti_1->activeSelf());
    seconds(0.6);  // 7.2 s: kissed at 7.1
    EXPECT_TRUE(table->confetti_1->activeSelf());
    expectNear(couple()->position(), table->groomAndBrideTableRef->position());
    auto* pair = coupleScript().groomBrideParent->getComponent<GroomAndBrideScript>();
    seconds(0.3);
    EXPECT_TRUE(pair->bride->getComponent<engine::Animator>()->getBool("kiss"));
    expectNear(pair->bride->localPosition(), pair->brideKissRef->localPosition());
    seconds(2.6);  // 10.1 s: payment begins at 9.85
    EXPECT_TRUE(table->moneyAreaWeddingTable->activeSelf());
    seconds(1.0);  // 11.1 s: chairs went at 10.85 and 10.95
    EXPECT_EQ(tableMoney->moneyList.size(), 10u);
    EXPECT_EQ(placed(), 0);
    EXPECT_EQ(scene->findWithTag("Money").size(), 2u);  // one loose piece per chair
    EXPECT_TRUE(table->isWeddingActive);
    seconds(0.2);  // 11.3 s: cleared at 11.2
    EXPECT_FALSE(table->isWeddingActive);
    EXPECT_EQ(platform.prefs->getInt(keys::kFirstWeddingFinished), 1);
    for (auto* g : groups)
        for (const ChairSlot& s : g->chairSlotList) EXPECT_TRUE(s.emptySlotImage->activeSelf());
    seconds(1);
    EXPECT_EQ(thirdSpot->entity().localScale(), Vec3::one());  // grown in over 0.2 s
    ASSERT_TRUE(couple());                                     // the next one
    EXPECT_EQ(room->capacityText->text, "0/1");
}

TEST_F(Wedding, TheThirdGroupsPaySpotStaysHiddenAndUnpaidUntilTheFirstWedding) {
    start();
    EXPECT_EQ(thirdSpot->entity().localScale(), Vec3::zero());
    pickUp(0);
    // Money in hand, standing on the hidden spot's sign: nothing is paid.
    playerScript->moneyValue = 50;
    gm->totalMoney = 50;
    playerScript->LoadMoneyDataAndCreateMoneys();
    stand(kGroup[2]);
    seconds(2);
    EXPECT_EQ(thirdSpot->price, 30);
    EXPECT_EQ(gm->totalMoney, 50);
}

TEST_F(Wedding, AfterTheFirstWeddingOrInTheChairStackVariantTheSpotKeepsItsScale) {
    for (int variant = 0; variant < 2; ++variant) {
        if (variant == 0) platform.prefs->setInt(keys::kFirstWeddingFinished, 1);
        buildScene();
        makeTemplates();
        buildVenue();
        if (variant == 1) {
            platform.prefs->setInt(keys::kFirstWeddingFinished, 0);
            gm->cpiChairStack = true;
        }
        start();
        EXPECT_EQ(thirdSpot->entity().localScale(), Vec3::one()) << variant;
    }
}

// No wedding without its couple: no second start while one runs, none while the couple is
// being cleared (the pad may be offered then), and the wedding finishes even when its couple
// is gone before the ceremony.
TEST_F(Wedding, AStartNeedsACoupleThatIsThereAndNotBeingCleared) {
    readyForWedding();
    ASSERT_TRUE(table->StartWedding());
    EXPECT_FALSE(table->StartWedding());  // already running
    seconds(11.3);                        // cleared from 11.0 (one chair), for 0.65 s
    ASSERT_FALSE(table->isWeddingActive);
    EXPECT_FALSE(table->StartWedding());
    EXPECT_FALSE(table->isWeddingActive);
    seconds(1);
    ASSERT_TRUE(couple());
    EXPECT_TRUE(table->StartWedding());
    seconds(0.5);
    scene->destroy(*couple());  // gone before the ceremony
    seconds(12);
    EXPECT_FALSE(table->isWeddingActive);
}

TEST_F(Wedding, ThePressRefusedClosesTheButtonAndKeepsTheChairs) {
    readyForWedding();
    openButton();
    table->isWeddingActive = true;  // as if its wedding ran
    pickUp(1);
    gm->activatedWeddingTable = engine::Ref<WeddingTableScript>(table);
    press();
    seconds(0.5);
    EXPECT_EQ(carried(), 1);
    EXPECT_EQ(buttonY(), GameManager::kButtonClosedY);
}

TEST_F(Wedding, ACoupleStillWalkingInArrivesAtOnceThenWalksToTheTable) {
    start();
    seconds(1);
    ASSERT_FALSE(coupleScript().hasArrived());
    ASSERT_TRUE(table->StartWedding());
    EXPECT_TRUE(coupleScript().hasArrived());
    EXPECT_EQ(room->coupleCapacityForText, 1);
    expectNear(couple()->position(), {10, 0, 1});
    seconds(6.8);
    expectNear(couple()->position(), table->groomAndBrideTableRef->position());
}

// The last free slot filled while no couple is counted must not lock the game: the table
// offers the pad as soon as a couple is counted.
TEST_F(Wedding, ALandingWithoutACoupleIsOfferedWhenOneIsCounted) {
    gm->civilCoupleParentPrefab = nullptr;  // the room makes none for now
    start();
    pickUp(2);
    placeAll();
    EXPECT_FALSE(padShown());
    gm->civilCoupleParentPrefab = coupleTemplate;
    frames(2);
    EXPECT_TRUE(padShown());
}

// The church variant takes its markers from the table the wedding was started for.
TEST_F(Wedding, TheChurchVariantStartsAtTheStartedTablesMarkerAndLeavesTheCamera) {
    gm->cpiChurch = true;
    engine::Entity& other = scene->createEntity("OtherTable");
    other.setPosition({-20, 0, 0});
    auto& otherTable = other.addComponent<WeddingTableScript>();
    otherTable.groomBrideRefForChurchy = engine::Ref<engine::Entity>(marker("Church", other, {}));
    gm->currentWeddingTable = engine::Ref<engine::Entity>(other);
    start();
    seconds(4);
    ASSERT_TRUE(table->StartWedding());
    expectNear(couple()->position(), table->groomBrideRefForChurchy->position());
    seconds(5.2);  // 5.2 s: on the way from the church stand to the stand
    EXPECT_EQ(roomPriority(), 5);
    seconds(2.1);  // 7.3 s: arrived at 7.20
    expectNear(couple()->position(), table->groomAndBrideTableRef->position());
}

TEST_F(Wedding, DoorsOpenByTheirOwnStepAndCloseByIt) {
    room->doorLeft->setLocalPosition({1, 0, 0});
    room->doorRight->setLocalPosition({2, 0, 0});
    start();
    seconds(4);
    ASSERT_TRUE(table->StartWedding());
    seconds(1);
    expectNear(room->doorLeft->localPosition(), {1.45f, 0, 0});
    expectNear(room->doorRight->localPosition(), {1.55f, 0, 0});
    EXPECT_TRUE(room->confettis->activeSelf());
    seconds(6);
    expectNear(room->doorLeft->localPosition(), {1, 0, 0});
    EXPECT_FALSE(room->confettis->activeSelf());
}

// The carpet curls at creation and unrolls from its last joint, one joint per 0.2 s, back to
// flat. On the way no joint turns farther from flat than it started: turning each joint by its
// reading of 355, 350 degrees would end flat too, but by way of a whole turn the other way.
TEST_F(Wedding, TheCarpetCurlsAndUnrollsFlat) {
    engine::Entity& carpet = scene->createEntity("Carpet");
    auto& roller = carpet.addComponent<CarpetRoller>();
    std::vector<engine::Entity*> joints;
    for (int i = 0; i < 3; ++i) {
        joints.push_back(&scene->createEntity("Joint", i ? joints.back() : &carpet));
        roller.carpetRigs.emplace_back(*joints.back());
    }
    start();
    EXPECT_NEAR(joints[0]->localEulerAngles().z, 0, 1e-3f);
    EXPECT_NEAR(joints[1]->localEulerAngles().z, 355, 1e-3f);
    EXPECT_NEAR(joints[2]->localEulerAngles().z, 350, 1e-3f);
    auto fromFlat = [&](int i) {
        return engine::angleBetween(joints[i]->localRotation(), engine::Quat::identity());
    };
    const float started[] = {0, 5, 10};
    platform.input.pressKey("Space");
    frames(1);
    platform.input.endFrame();
    platform.input.releaseKey("Space");
    std::vector<float> farthest(3, 0.0f);
    for (int frame = 0; frame < 40; ++frame) {  // 0.67 s: the roll and a little more
        frames(1);
        for (int i = 0; i < 3; ++i) farthest[i] = std::max(farthest[i], fromFlat(i));
        if (frame == 12) {  // 0.22 s: the last joint is down, the middle one on its way
            EXPECT_NEAR(fromFlat(2), 0, 1e-2f);
            EXPECT_GT(fromFlat(1), 3);
        }
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(farthest[i], started[i] + 1e-2f) << "joint " << i << " on the way";
        EXPECT_NEAR(fromFlat(i), 0, 1e-2f) << "joint " << i << " at the end";
    }
}

}  // namespace
