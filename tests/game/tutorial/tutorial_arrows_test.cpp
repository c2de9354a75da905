/*
 * Runs the tutorial manager in a small spot scene and checks which arrow is shown, when the
 * tutorial counts as running and what moves it on. The completion key is stored as the tutorial
 * starts, not when it ends, and a key already set keeps the tutorial off. Arrows move on by a
 * direct call, by a money pile being emptied or by a marked spot being paid off. Tests add the
 * manager, and set the key if they need it, before start().
 */
#include <gtest/gtest.h>

#include <vector>

#include "persistence/game_keys.h"
#include "tests/game/unlockables/spot_fixture.h"
#include "tutorial/tutorial_manager.h"

using namespace venue;
using namespace venue::testing;
using engine::Vec3;

namespace {

struct TutorialArrows : SpotFixture {
    TutorialManager* tutorial = nullptr;
    std::vector<engine::Entity*> arrows;

    // The arrows begin inactive, so one that is shown was switched on by the manager. Their local
    // height of 1 is the bottom of the bobbing, which rises to 1.5.
    void addTutorial(int arrowCount) {
        engine::Entity& e = scene->createEntity("TutorialManager");
        tutorial = &e.addComponent<TutorialManager>();
        arrows.clear();
        for (int i = 0; i < arrowCount; ++i) {
            engine::Entity& arrow = scene->createEntity("Arrow" + std::to_string(i));
            arrow.setLocalPosition({static_cast<float>(i), 1, 0});
            arrow.setActive(false);
            tutorial->tutorialArrowList.emplace_back(arrow);
            arrows.push_back(&arrow);
        }
        gm->tutorialManScr = engine::Ref<TutorialManager>(*tutorial);
    }
    bool running() const { return TutorialManager::isRunning(tutorial); }
    // The one arrow shown, -1 for none, -2 for more than one.
    int shownArrow() const {
        int shown = -1;
        // A second active arrow turns the result into -2, and further ones leave it there: with
        // arrows 0, 1 and 2 active it goes 0, -2, -2.
        for (size_t i = 0; i < arrows.size(); ++i)
            if (arrows[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
};

TEST_F(TutorialArrows, FirstRunShowsTheFirstArrowBobbingAndStoresTheKeyAtOnce) {
    addTutorial(3);
    start();
    EXPECT_EQ(prefs->getInt(keys::kIsTutorialCompleted), 1);
    EXPECT_EQ(shownArrow(), 0);
    // Both start outside the arrow's path, so the first frame replaces them. The 120 frames are
    // two seconds, enough to reach the top and come back down.
    float low = 10, high = -10;
    for (int f = 0; f < 120; ++f) {
        frames(1);
        low = std::min(low, arrows[0]->localPosition().y);
        high = std::max(high, arrows[0]->localPosition().y);
        if (f == 29) {
            EXPECT_NEAR(arrows[0]->localPosition().y, 1.5f, 1e-3f);  // the top at 0.5 s
        }
    }
    EXPECT_NEAR(low, 1.0f, 1e-3f);
    EXPECT_NEAR(high, 1.5f, 1e-3f);
}

TEST_F(TutorialArrows, EachReportMovesTheArrowOnAndTheLastSwitchesTheTutorialOff) {
    addTutorial(3);
    start();
    // Indexed by the number of reports made before: the third report leaves the last arrow, so
    // none is shown and the index stands at 3.
    const int shownAfter[] = {1, 2, -1};
    for (int i = 0; i < 3; ++i) {
        tutorial->PassToOtherArrow();
        EXPECT_EQ(shownArrow(), shownAfter[i]) << i;
    }
    EXPECT_FALSE(running());
    tutorial->PassToOtherArrow();  // past the end: nothing more happens
    EXPECT_EQ(tutorial->arrowIndex(), 3);
}

TEST_F(TutorialArrows, LaterRunsStartWithTheTutorialOff) {
    // Only the stored key differs from a first run, so it alone keeps the arrows hidden.
    prefs->setInt(keys::kIsTutorialCompleted, 1);
    addTutorial(3);
    start();
    EXPECT_FALSE(running());
    EXPECT_EQ(shownArrow(), -1);
}

TEST_F(TutorialArrows, WithNoArrowsTheTutorialEndsAtOnceAndStillStoresItsKey) {
    addTutorial(0);
    start();
    frames(2);
    EXPECT_FALSE(running());
    EXPECT_EQ(prefs->getInt(keys::kIsTutorialCompleted), 1);
}

// Only a pile that held pieces and is then found empty moves the arrow; one that starts empty,
// as the wedding table's does, moves nothing.
TEST_F(TutorialArrows, EmptiedPileMovesTheArrowAndAnEmptyOneDoesNot) {
    addTutorial(3);
    // Far from both piles, so nothing is collected until the player is moved onto the full one.
    player->setPosition({50, 0, 50});
    addPile({-10, 0, 0}, 2);  // starts empty
    MoneyAreaScript& pile = addPile({10, 0, 0}, 2, 2);
    start();
    frames(3);
    EXPECT_EQ(shownArrow(), 0);
    player->setPosition({10, 0, 0});
    seconds(0.5);
    ASSERT_TRUE(pile.moneyList.empty());
    EXPECT_EQ(shownArrow(), 1);
    // The pile stays empty with the player on it; a report for each empty frame would have run
    // past arrow 1 by now.
    seconds(0.5);
    EXPECT_EQ(shownArrow(), 1);  // once per emptying
}

TEST_F(TutorialArrows, TutorialSpotMovesTheArrowOnceWhileTheTutorialRuns) {
    addTutorial(3);
    player->setPosition({50, 0, 50});
    Spot first = addSpot({0, 0, 0}, 10, 1);
    Spot plain = addSpot({4, 0, 0}, 10, 2);
    first.script->isTutorialUnlockable = true;
    start();
    // The unmarked spot is paid first to show that a purchase alone does not move the arrow. The
    // marked one then loses its mark as it reports.
    payOff(*plain.script);
    EXPECT_EQ(shownArrow(), 0);  // not a tutorial spot
    payOff(*first.script);
    EXPECT_EQ(shownArrow(), 1);
    EXPECT_FALSE(first.script->isTutorialUnlockable);
}

TEST_F(TutorialArrows, TutorialSpotUnlockedWhileTheTutorialIsOffKeepsItsMark) {
    prefs->setInt(keys::kIsTutorialCompleted, 1);
    addTutorial(3);
    player->setPosition({50, 0, 50});
    Spot s = addSpot({0, 0, 0}, 10, 1);
    s.script->isTutorialUnlockable = true;
    start();
    payOff(*s.script);
    EXPECT_TRUE(s.script->isTutorialUnlockable);
    EXPECT_EQ(tutorial->arrowIndex(), 0);
}

}  // namespace
