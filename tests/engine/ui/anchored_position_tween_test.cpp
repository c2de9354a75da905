/*
 * Checks the tweens that slide a rectangle's anchored position, by stepping a scene frame by frame
 * and reading the position back. The tweens live in the scene's tween system and are looked up by
 * entity, while the position belongs to the RectTransform on that entity. Covered are progress,
 * exact end values, replacement by a later tween and loss of the target.
 */
#include "engine/ui/anchored_position_tween.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/frame_length.h"

using namespace engine;

namespace {

using engine::testing::kFrame;

struct TweenFixture : ::testing::Test {
    Platform platform;
    Scene scene{platform};
    // Members are initialised in declaration order, so the scene must stay above the references
    // that are created from it.
    Entity& button = scene.createEntity("startWeddingButton");
    RectTransform& rect = button.addComponent<RectTransform>();
    int completed = 0;
    void SetUp() override {
        rect.setAnchoredPosition({30, -100});
        scene.start();
    }
};

TEST_F(TweenFixture, AnchoredYMovesOnlyYAndEndsOnTheTarget) {
    tweenAnchoredY(scene.tweens(), rect, 175, 0.15f).setEase(Ease::OutSine).onComplete([&] {
        ++completed;
    });
    EXPECT_TRUE(scene.tweens().isTweening(button));
    float lastY = -100;
    for (int frame = 1; frame <= 9; ++frame) {  // 0.15 s is nine frames
        EXPECT_TRUE(scene.tweens().isTweening(button)) << frame;
        // The shift comes before the update, so x reads 37 from frame 4 on; a tween that wrote
        // back its starting x would return it to 30.
        if (frame == 4)
            rect.setAnchoredPosition({rect.anchoredPosition().x + 7, rect.anchoredPosition().y});
        scene.update(kFrame);
        EXPECT_GT(rect.anchoredPosition().y, lastY) << frame;
        lastY = rect.anchoredPosition().y;
        EXPECT_EQ(rect.anchoredPosition().x, frame < 4 ? 30 : 37)
            << "x is left alone, also when moved";
    }
    EXPECT_EQ(rect.anchoredPosition(), (Vec2{37, 175}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(scene.tweens().isTweening(button));
}

TEST_F(TweenFixture, CloseStartedDuringOpenWinsAndEndsBelow) {
    tweenAnchoredY(scene.tweens(), rect, 175, 0.15f);
    // Three of nine frames are played before the closing tween starts. The twelve that follow
    // outlast both, so an opening tween still running would pull y away from -100.
    for (int i = 0; i < 3; ++i) scene.update(kFrame);
    tweenAnchoredY(scene.tweens(), rect, -100, 0.15f).setEase(Ease::InSine);
    for (int i = 0; i < 12; ++i) scene.update(kFrame);
    EXPECT_EQ(rect.anchoredPosition(), (Vec2{30, -100}));
    EXPECT_FALSE(scene.tweens().isTweening(button));
}

TEST_F(TweenFixture, BothAxesAndStopsSilentlyWithoutItsRect) {
    tweenAnchoredPosition(scene.tweens(), rect, {0, 0}, 0.1f);
    for (int i = 0; i < 6; ++i) scene.update(kFrame);
    EXPECT_EQ(rect.anchoredPosition(), (Vec2{0, 0}));

    tweenAnchoredPosition(scene.tweens(), rect, {50, 50}, 0.1f).onComplete([&] { ++completed; });
    scene.update(kFrame);
    // Only the component is destroyed. The entity remains, so button can still be asked about
    // afterwards, and the completion handler must not run.
    scene.destroy(rect);
    for (int i = 0; i < 10; ++i) scene.update(kFrame);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(scene.tweens().isTweening(button));
}

// The start button's resting places are compared exactly: the slide ends on them from any start.
TEST_F(TweenFixture, AnchoredSlideEndsExactlyOnItsTargetFromAnyStart) {
    // Most of these starts have no exact binary form, so adding a rounded difference to the start
    // could miss 175 by a little. Ten updates leave one spare after the nine the tween needs.
    for (float from : {-100.0f, -99.7f, 0.1f, 3.3f, 174.9f, 12.34f})
        for (Ease ease : {Ease::OutSine, Ease::InSine}) {
            rect.setAnchoredPosition({30, from});
            tweenAnchoredY(scene.tweens(), rect, 175, 0.15f).setEase(ease);
            for (int i = 0; i < 10; ++i) scene.update(kFrame);
            EXPECT_EQ(rect.anchoredPosition().y, 175.0f) << from;
        }
}

}  // namespace
