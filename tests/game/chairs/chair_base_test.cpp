#include <gtest/gtest.h>

#include "tests/game/venue_fixture.h"
#include "tests/support/expect_near.h"

using namespace venue;
using namespace venue::testing;
using engine::Vec3;
using engine::testing::expectNear;

namespace {

struct ChairBase : VenueFixture {
    Vec3 at(const engine::Ref<engine::Entity>& chair) { return chair->localPosition(); }
};

TEST_F(ChairBase, StartsWithOneReadyChairOnEachPile) {
    start();
    ASSERT_EQ(base->rightChairStackList.size(), 1u);
    ASSERT_EQ(base->leftChairStackList.size(), 1u);
    EXPECT_EQ(base->chairStackList.size(), 2u);  // ready at once, no grow-in
    EXPECT_EQ(base->totalChairCount(), 2);
    expectNear(at(base->rightChairStackList[0]), {0.5f, 0, 0});
    expectNear(at(base->leftChairStackList[0]), {-0.5f, 0, 0});
    EXPECT_EQ(base->rightChairStackList[0]->parent(), &base->entity());
    EXPECT_TRUE(base->rightChairStackList[0]->getComponent<ChairScript>());
}

TEST_F(ChairBase, ProducesInAlternatingPilesOneStepHigherEachAndGrowsInBeforeReady) {
    start();
    frames(1);  // the first step starts: chair 3 on the right, growing
    ASSERT_EQ(base->rightChairStackList.size(), 2u);
    EXPECT_EQ(base->chairStackList.size(), 2u);  // not ready while it grows
    expectNear(at(base->rightChairStackList[1]), {0.5f, 0.15f, 0});
    EXPECT_EQ(base->rightChairStackList[1]->localScale(), Vec3::zero());
    seconds(0.1);  // 0.05 s later the fourth goes left
    ASSERT_GE(base->leftChairStackList.size(), 2u);
    expectNear(at(base->leftChairStackList[1]), {-0.5f, 0.15f, 0});
    seconds(0.2);
    EXPECT_GE(base->chairStackList.size(), 3u);
    EXPECT_EQ(base->chairStackList[2], base->rightChairStackList[1]);
    EXPECT_EQ(base->rightChairStackList[1]->localScale(), Vec3::one());
}

// Steps keep starting while the ready count is below the limit, so the chairs still growing
// when it is reached are added afterwards: a full base holds more than maxChair.
TEST_F(ChairBase, AFullBaseHoldsTheChairsThatWereGrowingAndThenPauses) {
    start();
    seconds(3);
    const size_t full = base->chairStackList.size();
    EXPECT_GT(full, 10u);
    EXPECT_LE(full, 10u + 5u);
    const int made = base->totalChairCount();
    seconds(2);
    EXPECT_EQ(base->totalChairCount(), made);  // paused
    EXPECT_EQ(base->leftChairStackList.size() + base->rightChairStackList.size(), full);
}

// A taker removes the top ready chair; the rest stay where they are, and the side of the next
// chair depends only on how many were ever made.
TEST_F(ChairBase, TakingKeepsTheOthersInPlaceAndTheCountGoesOn) {
    base->maxChair = 2;
    base->chairProducingInterval = 0.5f;  // one step at a time
    start();
    frames(1);
    EXPECT_EQ(base->totalChairCount(), 2);  // full: nothing made
    const Vec3 right0 = at(base->rightChairStackList[0]);
    base->takeChair(base->chairStackList.back());  // the left pile's chair
    EXPECT_TRUE(base->leftChairStackList.empty());
    frames(1);
    EXPECT_EQ(base->totalChairCount(), 3);
    ASSERT_EQ(base->rightChairStackList.size(), 2u);  // chair 2 is even: right, left empty or not
    EXPECT_EQ(at(base->rightChairStackList[0]), right0);
    expectNear(at(base->rightChairStackList[1]), {0.5f, 0.15f, 0});
}

// The pile's count rule would put the next chair where another stands when a chair below it was
// taken: a new chair goes one step above the pile's top chair instead.
TEST_F(ChairBase, AfterATakerTheNextChairNeverStandsWhereAnotherStands) {
    base->maxChair = 3;
    base->chairProducingInterval = 0.5f;
    start();
    seconds(0.3);  // chair 2 has grown in on the right, at 0.15
    ASSERT_EQ(base->chairStackList.size(), 3u);
    base->takeChair(base->rightChairStackList[0]);  // the right pile's bottom chair
    base->takeChair(base->leftChairStackList[0]);
    seconds(1.2);  // chair 3 goes left, chair 4 right
    ASSERT_EQ(base->totalChairCount(), 5);
    ASSERT_EQ(base->rightChairStackList.size(), 2u);
    EXPECT_NEAR(at(base->rightChairStackList[0]).y, 0.15f, 1e-5f);
    EXPECT_NEAR(at(base->rightChairStackList[1]).y, 0.30f, 1e-5f);  // the count rule gives 0.15
    EXPECT_NEAR(at(base->leftChairStackList[0]).y, 0.0f, 1e-5f);
}

}  // namespace
