/*
 * Runs the chain of hiring steps from first run to last purchase and checks who is hired, which
 * step shows and what level is stored. A test calls build() to put the area, the mark and the
 * templates into the scene, then start(), then pays steps off or signals the chain directly.
 * Progress lives in two places, the stored level and the paid record of a step, and the restart
 * tests set or keep both before the next start().
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/game/unlockables/chain_fixture.h"
#include "unlockables/hiring_assistant_parent_script.h"

using namespace venue;
using namespace venue::testing;
using engine::Vec3;

namespace {

// Steps take their ids from 200 upwards, so writeRecord(kFirstId + i, ...) addresses step i.
struct HiringChain : ChainFixture {
    static constexpr int kFirstId = 200;
    HiringAssistantParentScript* chain = nullptr;
    engine::Entity* mark = nullptr;
    std::vector<std::shared_ptr<engine::FunctionTemplate>> templates;

    // Must run after the scene is built and before start(). The two counts are separate so that a
    // test can make the step list and the template list differ in length.
    void build(int stepCount, int templateCount) {
        chain = &addArea<HiringAssistantParentScript>(
            "HiringArea", stepCount, kFirstId,
            &HiringAssistantParentScript::HiringAssistantUnlockableList,
            &UnlockableContentScript::isHiringAssistant);
        gm->hiringAssistantArea = engine::Ref<engine::Entity>(*area);
        mark = &scene->createEntity("AssistantMark");
        mark->setPosition({2, 0, 3});
        mark->setEulerAngles({0, 90, 0});
        chain->assistantInstanstiatePositionRef = engine::Ref<engine::Entity>(*mark);
        templates.clear();
        gm->assistantList.clear();
        for (int i = 0; i < templateCount; ++i) {
            const std::string name = "Assistant" + std::to_string(i);
            // The lambda captures the name by value because it runs later, when an assistant is
            // created and this loop's string is gone. The name is also what assistant(i) searches
            // for.
            templates.push_back(std::make_shared<engine::FunctionTemplate>(
                name, [name](engine::Scene& s, engine::Entity* parent) -> engine::Entity& {
                    return s.createEntity(name, parent);
                }));
            gm->assistantList.push_back(templates.back());
        }
    }
    int stored() const { return level(keys::kHiredAssistantLevel); }
    engine::Entity* assistant(int i) const { return scene->find("Assistant" + std::to_string(i)); }
};

TEST_F(HiringChain, FirstRunHidesTheAreaAndHiresNobodyUntilItOpens) {
    build(3, 3);
    // The first wedding is not seeded here, so the area starts at scale zero and grows to its own
    // 1.5 once opened.
    start();
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(area->localScale(), Vec3::zero());
    EXPECT_EQ(shownStep(), 0);  // as the scene has it
    EXPECT_EQ(chain->hiredCount(), 0);
    chain->OpenHiringAssistantArea();
    seconds(0.25);
    EXPECT_EQ(area->localScale(), (Vec3{1.5f, 1.5f, 1.5f}));
}

TEST_F(HiringChain, BuyingTheFirstStepHiresAtTheMarkAndGrowsTheNextStepIn) {
    seedFirstWedding();
    build(3, 3);
    start();
    payOff(*steps[0].script);
    ASSERT_NE(assistant(0), nullptr);
    EXPECT_EQ(assistant(0)->position(), (Vec3{2, 0, 3}));
    EXPECT_NEAR(assistant(0)->eulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(assistant(0)->parent(), nullptr);
    EXPECT_EQ(stored(), 2);
    // The next step is still at zero 0.45 s after the purchase and full size by 0.8 s, so the two
    // waits bracket its growth.
    seconds(0.45);
    EXPECT_EQ(steps[1].entity().localScale(), Vec3::zero());
    seconds(0.35);
    EXPECT_EQ(steps[1].entity().localScale(), Vec3::one());
    EXPECT_TRUE(touchable(steps[1]));
    EXPECT_EQ(shownStep(), 1);
}

// A later run re-creates level - 1 assistants in a row along x and shows step `level`; the
// chain reads past neither list when their lengths differ.
TEST_F(HiringChain, LaterRunsRecreateTheHiredAssistants) {
    struct Case {
        const char* what;
        int steps, templates, storedLevel;
        std::vector<int> paidSteps;
        int hired, shown, levelAfter;
    };
    // Row three: level 3 asks for two assistants, but one template yields one, while step index 2
    // still shows. Last row: step 0 is paid at level 1, so start() hires one and moves the level
    // to 2.
    const Case cases[] = {
        {"three of three, at level 3", 3, 3, 3, {0, 1}, 2, 2, 3},
        {"all hired", 2, 2, 3, {0, 1}, 2, -1, 3},
        {"fewer templates than steps", 3, 1, 3, {0, 1}, 1, 2, 3},
        {"fewer steps than templates", 1, 3, 3, {0}, 2, -1, 3},
        {"step saved paid, level not yet moved", 3, 3, 1, {0}, 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshRunAfterFirstWedding(kFirstId, c.paidSteps);
        build(c.steps, c.templates);
        // The preferences were opened anew above, so the level has to be written after that and
        // before start() reads it.
        prefs->setInt(keys::kHiredAssistantLevel, c.storedLevel);
        start();
        EXPECT_EQ(chain->hiredCount(), c.hired);
        for (int i = 0; i < c.hired; ++i) {
            ASSERT_NE(assistant(i), nullptr) << i;
            EXPECT_EQ(assistant(i)->position(), (Vec3{2.0f + static_cast<float>(i), 0, 3}));
        }
        EXPECT_EQ(shownStep(), c.shown);
        EXPECT_EQ(stored(), c.levelAfter);
        frames(2);
    }
}

TEST_F(HiringChain, BuyingTheLastStepFinishesTheChain) {
    seedFirstWedding();
    build(2, 2);
    prefs->setInt(keys::kHiredAssistantLevel, 2);
    writeRecord(kFirstId, 0, kStepPrice);
    start();
    ASSERT_EQ(chain->hiredCount(), 1);
    payOff(*steps[1].script);
    seconds(1);
    EXPECT_EQ(chain->hiredCount(), 2);
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(shownStep(), -1);
    chain->IncreaseHiredAssistantLevel();  // closed for good: nobody more is hired
    EXPECT_EQ(chain->hiredCount(), 2);
    EXPECT_EQ(stored(), 3);

    // The data directory is kept, so this run starts from the stored level 3 and the paid records.
    buildScene();
    seedFirstWedding();
    build(2, 2);
    start();
    EXPECT_EQ(chain->hiredCount(), 2);
    EXPECT_EQ(shownStep(), -1);
}

TEST_F(HiringChain, SecondPurchaseSignalDuringAChangeIsIgnored) {
    seedFirstWedding();
    build(3, 3);
    start();
    payOff(*steps[0].script);
    // At 0.3 s the next step has not begun to grow, so the change is still under way.
    seconds(0.3);
    chain->IncreaseHiredAssistantLevel();
    EXPECT_EQ(chain->hiredCount(), 1);
    EXPECT_EQ(stored(), 2);
}

}  // namespace
