#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/storage/data_directory.h"
#include "tests/game/unlockables/spot_fixture.h"

using namespace venue;
using namespace venue::testing;
using engine::Vec3;

namespace {

using PaySpot = SpotFixture;

TEST_F(PaySpot, PriceFallsByOneMoneyValuePerPaymentAndUnlocksAtZero) {
    player->setPosition({50, 0, 50});
    Spot s = addSpot({0, 0, 0}, 30, 7);
    start();
    frames(1);
    EXPECT_EQ(s.label->text, "30$");
    const char* labels[] = {"20$", "10$", "0$"};
    const float fills[] = {1.0f / 3, 2.0f / 3, 1.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(s.content->activeSelf()) << i;
        s.script->PayToUnlock();
        seconds(0.1);
        EXPECT_EQ(s.label->text, labels[i]);
        EXPECT_NEAR(s.fill->fillAmount(), fills[i], 1e-5f);
        EXPECT_TRUE(engine::fileExists(dir.str() + "/unlockables7.pemra"));
    }
    // The plain reveal: the sign shrinks away and loses its volume, the content grows back in.
    EXPECT_TRUE(s.content->activeSelf());
    EXPECT_EQ(s.sign->getComponent<engine::Collider>(), nullptr);
    seconds(0.6);
    EXPECT_EQ(s.sign->localScale(), Vec3::zero());
    EXPECT_EQ(s.content->localScale(), (Vec3{2, 1, 1}));
    EXPECT_EQ(playerScript->unlockableDelayTime, 1.0f);

    // Paid spots take nothing more: price, record and fill stay.
    auto before = engine::readFile(dir.str() + "/unlockables7.pemra", 4096);
    ASSERT_TRUE(before) << before.message();
    s.script->PayToUnlock();
    seconds(0.1);
    EXPECT_EQ(s.script->price, 0);
    EXPECT_EQ(engine::readFile(dir.str() + "/unlockables7.pemra", 4096), *before);
}

TEST_F(PaySpot, PlayerPaysAfterOneSecondUntilThePriceIsPaid) {
    Spot s = addSpot({0, 0, 0}, 30, 1);
    carry(4);
    start();
    seconds(0.9);
    EXPECT_EQ(s.script->price, 30);  // still counting down
    seconds(0.5);
    // Three pieces took it to 0; the fourth stays because the price is 0 when the gate is tested.
    EXPECT_EQ(s.script->price, 0);
    EXPECT_EQ(playerScript->stackedMoneyList.size(), 1u);
    EXPECT_EQ(gm->totalMoney, 10);
    seconds(1);
    EXPECT_EQ(playerScript->stackedMoneyList.size(), 1u);
}

TEST_F(PaySpot, LeavingBeforeOneSecondPaysNothingAndRestartsTheCountdown) {
    player->setPosition({50, 0, 50});
    Spot s = addSpot({0, 0, 0}, 30, 1);
    carry(3);
    start();
    player->setPosition({0, 0, 0});
    seconds(0.9);
    player->setPosition({50, 0, 50});
    frames(3);
    EXPECT_EQ(s.script->price, 30);
    EXPECT_EQ(playerScript->unlockableDelayTime, 1.0f);
    player->setPosition({0, 0, 0});
    seconds(0.9);
    EXPECT_EQ(s.script->price, 30);  // the countdown began again at 1 s
    seconds(0.3);
    EXPECT_LT(s.script->price, 30);
}

TEST_F(PaySpot, PieceInFlightWhenThePlayerLeavesIsStillBooked) {
    Spot s = addSpot({0, 0, 0}, 50, 1);
    carry(5);
    const std::vector<engine::Ref<engine::Entity>> carried = playerScript->stackedMoneyList;
    start();
    // Step until the first piece leaves, then walk away at once.
    for (int f = 0; f < 200 && playerScript->stackedMoneyList.size() == 5; ++f) frames(1);
    ASSERT_EQ(playerScript->stackedMoneyList.size(), 4u);
    // It left from the top of the stack.
    EXPECT_EQ(playerScript->stackedMoneyList,
              std::vector<engine::Ref<engine::Entity>>(carried.begin(), carried.begin() + 4));
    EXPECT_EQ(s.script->price, 50);
    player->setPosition({50, 0, 50});
    seconds(0.2);
    EXPECT_EQ(s.script->price, 40);
    EXPECT_EQ(gm->totalMoney, 40);
    EXPECT_EQ(playerScript->stackedMoneyList.size(), 4u);
    EXPECT_FALSE(carried[4]);  // the booked piece is gone
}

// Quitting while a paid piece flies books it: the spot's price and the total both fall, saved.
TEST_F(PaySpot, QuitBooksThePieceInFlight) {
    Spot s = addSpot({0, 0, 0}, 50, 1);
    carry(5);
    start();
    for (int f = 0; f < 200 && playerScript->stackedMoneyList.size() == 5; ++f) frames(1);
    ASSERT_EQ(playerScript->stackedMoneyList.size(), 4u);
    ASSERT_EQ(s.script->price, 50);
    scene->quit();
    EXPECT_EQ(s.script->price, 40);
    EXPECT_EQ(gm->totalMoney, 40);

    buildScene();
    Spot again = addSpot({0, 0, 0}, 50, 1);
    start();
    EXPECT_EQ(again.script->price, 40);
    EXPECT_EQ(gm->totalMoney, 40);
}

TEST_F(PaySpot, NoMoneyOnlyRunsTheCountdown) {
    Spot s = addSpot({0, 0, 0}, 30, 1);
    start();
    seconds(2);
    EXPECT_EQ(s.script->price, 30);
    EXPECT_LE(playerScript->unlockableDelayTime, 0.0f);
}

TEST_F(PaySpot, SpotSavedAtZeroRestoresUnlockedWithoutAnimation) {
    writeRecord(3, 0, 40);
    player->setPosition({50, 0, 50});
    Spot s = addSpot({0, 0, 0}, 40, 3);
    start();
    EXPECT_FALSE(s.sign->activeSelf());
    EXPECT_TRUE(s.content->activeSelf());
    EXPECT_EQ(s.content->localScale(), (Vec3{2, 1, 1}));
    EXPECT_FALSE(scene->tweens().isTweening(*s.content));
    EXPECT_EQ(s.script->priceTemp, 40);
}

TEST_F(PaySpot, PartPaidSpotRestoresItsLabelAndFill) {
    writeRecord(5, 20, 50);
    player->setPosition({50, 0, 50});
    Spot s = addSpot({0, 0, 0}, 50, 5);
    start();
    frames(1);
    EXPECT_EQ(s.label->text, "20$");
    EXPECT_NEAR(s.fill->fillAmount(), 0.6f, 1e-6f);
    EXPECT_TRUE(s.sign->activeSelf());
    EXPECT_FALSE(s.content->activeSelf());
}

// Stored prices restore their fill without overflow up to the ends of the int32 range; prices
// no play can produce (below 0, above the full price, a full price below 0) make the record
// damaged: set aside with a warning that names the member, the spot at its scene price. A free
// spot's record (0 of 0) loads.
TEST_F(PaySpot, StoredPricesRestoreTheirFillAndImpossibleOnesAreSetAside) {
    struct Case {
        int price, priceTemp;
        float fill;       // negative: the record is damaged
        const char* why;  // in the warning of a damaged record
    };
    const Case cases[] = {
        {INT_MAX, INT_MAX, 0.0f, ""},
        {25, 100, 0.75f, ""},
        {0, 1, 1.0f, ""},
        {INT_MIN, 100, -1, "field \"price\": -2147483648 is below 0"},
        {-10, 50, -1, "field \"price\": -10 is below 0"},
        {8372224, 160, -1, "field \"price\": 8372224 is above the full price 160"},
        {INT_MAX, 1, -1, "field \"price\": 2147483647 is above the full price 1"},
        {0, 0, 1.0f, ""},
        {0, -5, -1, "field \"priceTemp\": -5 is below 0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " of " + std::to_string(c.priceTemp));
        const std::string path = dir.str() + "/unlockables5.pemra";
        std::remove((path + ".damaged").c_str());
        writeRecord(5, c.price, c.priceTemp);
        buildScene();
        player->setPosition({50, 0, 50});
        Spot s = addSpot({0, 0, 0}, 50, 5);
        start();
        frames(1);
        const bool damaged = c.fill < 0;
        EXPECT_EQ(platform.log.contains(path + " holds no readable"), damaged);
        if (damaged) {
            EXPECT_TRUE(platform.log.contains(c.why)) << c.why;
        }
        EXPECT_EQ(engine::fileExists(path + ".damaged"), damaged);
        EXPECT_EQ(s.script->price, damaged ? 50 : c.price);
        EXPECT_EQ(s.label->text, std::to_string(s.script->price) + "$");
        EXPECT_NEAR(s.fill->fillAmount(), damaged ? 0.0f : c.fill, 1e-6f);
        platform.log.clearCaptured();
    }
}

TEST_F(PaySpot, SpotsWithTheSameIdShareOneFile) {
    player->setPosition({50, 0, 50});
    Spot a = addSpot({0, 0, 0}, 30, 0);
    start();
    a.script->PayToUnlock();
    EXPECT_TRUE(engine::fileExists(dir.str() + "/unlockables0.pemra"));
    buildScene();
    player->setPosition({50, 0, 50});
    Spot b = addSpot({5, 0, 0}, 30, 0);
    start();
    EXPECT_EQ(b.script->price, 20);
}

}  // namespace
