/*
 * Drives an animator's bools and triggers by hand and checks both the current state and the record
 * of events kept about it. State, record and trigger counts are separate: the record can be cut
 * short or cleared while the state stays. Scene updates matter here only because they advance the
 * frame number stamped on each event.
 */
#include "engine/animation/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "tests/support/frame_length.h"

using namespace engine;
using ::testing::ElementsAre;
using Kind = Animator::Event::Kind;

namespace {

using engine::testing::kFrame;

// The platform is declared before the scene that takes it, and the scene before the animator
// reference into it, because members are built in that order.
struct AnimatorFixture : ::testing::Test {
    Platform platform;
    Scene scene{platform};
    Animator& animator = scene.createEntity("player").addComponent<Animator>();
    void SetUp() override { scene.start(); }
};

TEST_F(AnimatorFixture, BoolsDefaultFalseAndRecordOnlyChanges) {
    EXPECT_FALSE(animator.getBool("walk"));
    animator.setBool("walk", false);  // already false: nothing fires
    animator.setBool("walk", true);
    scene.update(kFrame);
    animator.setBool("walk", true);
    animator.setBool("walk", false);
    EXPECT_FALSE(animator.getBool("walk"));
    EXPECT_FALSE(animator.getBool("transport_walk"));
    // The change to true came before the update, so it carries frame 0; the change to false came
    // after it and carries frame 1. Setting true again in between leaves no event.
    EXPECT_THAT(animator.record(), ElementsAre(Animator::Event{Kind::Bool, "walk", true, 0},
                                               Animator::Event{Kind::Bool, "walk", false, 1}));
}

TEST_F(AnimatorFixture, TriggersStaySetUntilResetOrConsumedAndAreCounted) {
    animator.setTrigger("carrying_to_idle");
    animator.setTrigger("carrying_to_idle");
    EXPECT_TRUE(animator.isTriggerSet("carrying_to_idle"));
    EXPECT_EQ(animator.triggerCount("carrying_to_idle"), 2);
    EXPECT_EQ(animator.triggerCount("kiss"), 0);

    // Two sets raise one flag, not a queue: a single consume clears it and the next one returns
    // false, though the count stays at 2.
    EXPECT_TRUE(animator.consumeTrigger("carrying_to_idle"));
    EXPECT_FALSE(animator.isTriggerSet("carrying_to_idle"));
    EXPECT_FALSE(animator.consumeTrigger("carrying_to_idle"));

    animator.setTrigger("kiss");
    animator.resetTrigger("kiss");
    animator.resetTrigger("kiss");  // not set any more: nothing to record
    EXPECT_FALSE(animator.isTriggerSet("kiss"));
    // Consuming leaves no event of its own, whereas a reset that clears a set trigger does.
    EXPECT_THAT(animator.record(),
                ElementsAre(Animator::Event{Kind::Trigger, "carrying_to_idle", true, 0},
                            Animator::Event{Kind::Trigger, "carrying_to_idle", true, 0},
                            Animator::Event{Kind::Trigger, "kiss", true, 0},
                            Animator::Event{Kind::ResetTrigger, "kiss", false, 0}));
}

TEST_F(AnimatorFixture, RecordKeepsTheLatestEventsButCountsEveryTrigger) {
    animator.setRecordCapacity(3);
    for (int i = 0; i < 1000; ++i) {
        animator.setTrigger("carrying_to_idle");
        scene.update(kFrame);
    }
    ASSERT_EQ(animator.record().size(), 3u);
    // Pass i sets the trigger in frame i and then advances, so the last three of the 1000 events
    // come from frames 997, 998 and 999.
    EXPECT_EQ(animator.record().front().frame, 997);
    EXPECT_EQ(animator.record().back().frame, 999);
    EXPECT_EQ(animator.triggerCount("carrying_to_idle"), 1000);

    animator.setRecordCapacity(1);  // shrinking drops the oldest at once
    ASSERT_EQ(animator.record().size(), 1u);
    EXPECT_EQ(animator.record().front().frame, 999);
}

TEST_F(AnimatorFixture, ClearRecordForgetsEventsAndCountsButNotState) {
    animator.setBool("walk", true);
    animator.setTrigger("walking");
    animator.clearRecord();
    EXPECT_TRUE(animator.record().empty());
    EXPECT_EQ(animator.triggerCount("walking"), 0);
    EXPECT_TRUE(animator.getBool("walk"));
    EXPECT_TRUE(animator.isTriggerSet("walking"));
}

}  // namespace
