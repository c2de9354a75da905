// The panel's opening animation and the two touch controllers.
#include <gmock/gmock.h>

#include "core/game_config_behaviour.h"
#include "core/runner_touch_config.h"
#include "engine/camera/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/panel_behaviour.h"
#include "framework/touch_control.h"
#include "framework/touch_control_runner_drag.h"
#include "tests/game/framework/framework_fixture.h"
#include "tests/support/expect_near.h"

namespace venue::testing {
namespace {

using ::testing::ElementsAre;

// A panel with one image, one label, a background and a next button. The colours and the scale set
// before start() are the resting state that the opening has to lead to.
struct Panel : FrameworkFixture {
    engine::Entity* root = nullptr;
    engine::Image* background = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* label = nullptr;
    engine::Entity* next = nullptr;
    PanelBehaviour* panel = nullptr;

    void build(float scaleAmount = 0.5f) {
        root = &entity("WinPanel");
        background = &root->addComponent<engine::Image>();
        background->color = {0, 0, 0, 0.6f};
        icon = &entity("Icon", root).addComponent<engine::Image>();
        // An alpha below 1 and a scale other than 1 tell a return to the resting state apart from
        // a plain fade to full values.
        icon->color = {1, 1, 1, 0.8f};
        icon->entity().setLocalScale({2, 2, 2});
        label = &entity("Label", root).addComponent<engine::Text>();
        next = &entity("Next", root);
        panel = &root->addComponent<PanelBehaviour>();
        panel->images = {engine::Ref<engine::Image>(icon)};
        panel->texts = {engine::Ref<engine::Text>(label)};
        panel->panel = engine::Ref<engine::Image>(background);
        panel->NextBtn = engine::Ref<engine::Entity>(next);
        panel->initialScaleAmount = scaleAmount;
        start();
    }
};

// The opening lasts 0.5 seconds. The icon starts at its resting scale times initialScaleAmount, 2
// * 0.5 = 1, with alpha 0. Halfway it is at scale 1.5, alpha 0.4 and background 0.3, give or take
// a frame. The button and the pointer input come back at the end.
TEST_F(Panel, ElementsGrowAndFadeToTheirRestingStateThenTheNextButtonShows) {
    build();
    EXPECT_FALSE(next->activeSelf());
    EXPECT_FALSE(background->raycastTarget) << "no pointer input during the fade";
    EXPECT_EQ(icon->entity().localScale().x, 1);
    EXPECT_EQ(icon->color.a, 0);
    run(0.25f);  // mid time
    EXPECT_NEAR(icon->entity().localScale().x, 1.5f, 0.05f);
    EXPECT_NEAR(icon->color.a, 0.4f, 0.02f);
    EXPECT_NEAR(background->color.a, 0.3f, 0.02f);
    EXPECT_FALSE(next->activeSelf());
    run(0.27f);
    EXPECT_FLOAT_EQ(icon->entity().localScale().x, 2);
    EXPECT_FLOAT_EQ(icon->color.a, 0.8f) << "to its resting alpha, not to 1";
    EXPECT_FLOAT_EQ(label->color.a, 1);
    EXPECT_FLOAT_EQ(background->color.a, 0.6f);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_TRUE(background->raycastTarget);
}

// The first opening would end at 0.5 seconds. Reopened at 0.3, the panel is checked at 0.55, when
// the first would be over but the second is only 0.25 seconds in. The button has to wait for the
// second.
TEST_F(Panel, ReopenedMidFadeTheOlderFadeDoesNotShowTheButtonEarly) {
    build();
    run(0.3f);
    root->setActive(false);
    root->setActive(true);
    EXPECT_EQ(icon->color.a, 0) << "the opening starts from the start state again";
    run(0.25f);  // past the end of the first opening, mid-way through the second
    EXPECT_FALSE(next->activeSelf());
    EXPECT_FALSE(background->raycastTarget);
    run(0.27f);
    EXPECT_TRUE(next->activeSelf());
    // Had the reopening taken the half-faded values as the resting state, the alpha and the scale
    // would end lower than these.
    EXPECT_FLOAT_EQ(icon->color.a, 0.8f);
    EXPECT_FLOAT_EQ(icon->entity().localScale().x, 2);
}

// The starting scale is 2 * 1, equal to the resting one, so the size does not change halfway
// through the fade.
TEST_F(Panel, ScaleAmountOneIsAPureFade) {
    build(1);
    run(0.25f);
    EXPECT_FLOAT_EQ(icon->entity().localScale().x, 2);
}

using Touch = FrameworkFixture;

// Touches count from somewhere between 0.2 and 0.3 seconds after the start. The first press that
// counts raises LevelStarted; a later release and press touch again but do not raise it a second
// time.
TEST_F(Touch, ThePressBeforeTheDelayIsIgnoredAndOnlyTheFirstLaterOneStartsTheLevel) {
    FlowJournal& journal = add<FlowJournal>("Journal");
    TouchControl& touch = add<TouchControl>("Touch");
    start();
    journal.listen(*hub);
    run(0.2f);
    touch.TouchDown();
    EXPECT_FALSE(touch.isTouched);
    EXPECT_TRUE(journal.seen.empty());
    run(0.1f);
    touch.TouchDown();
    EXPECT_TRUE(touch.isTouched);
    touch.TouchUp();
    touch.TouchDown();
    EXPECT_THAT(journal.seen, ElementsAre("started"));
}

// No time has run, so the delay still holds and TouchUp() returns without clearing the flag.
// TouchControlRunnerDrag differs here: it lets go even before the delay.
TEST_F(Touch, TheBaseKeepsItsTouchOnAReleaseBeforeTheDelay) {
    TouchControl& touch = add<TouchControl>("Touch");
    start();
    touch.isTouched = true;
    touch.TouchUp();
    EXPECT_TRUE(touch.isTouched);
}

// Steering is the accumulated drag, in fractions of the screen's width, times the sensitivity of
// 10, limited by the clamp value of 3.
struct Drag : FrameworkFixture {
    RunnerTouchConfig touchConfig;
    TouchControlRunnerDrag* drag = nullptr;
    FlowJournal* journal = nullptr;

    void build() {
        touchConfig.sensitivity = 10;
        touchConfig.horizontalClampValue = 3;
        // The drag control gets its settings from this component, so it is set up before the
        // control is added and started.
        add<GameConfigBehaviour>("Config").runnerTouchCfg =
            engine::Ref<RunnerTouchConfig>(touchConfig);
        engine::Entity& cam = entity("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<engine::Camera>();
        journal = &add<FlowJournal>("Journal");
        drag = &add<TouchControlRunnerDrag>("Drag");
        start();
        journal->listen(*hub);
    }
    // A pointer at this fraction of the screen's width, mid-height.
    void pointer(float x) { platform.input.setPointer({x * 1080, 960}, true); }
};

// Each press measures from its own starting point and adds to what earlier presses left: 0.1 from
// the first and 0.25 from the second make 0.35. Times 10 that is 3.5, over the limit of 3. The
// limit applies to the steering alone; dragDifference() keeps the full 0.35.
TEST_F(Drag, DragsAddUpAcrossPressesAndSteerWithinTheClamp) {
    build();
    run(0.3f);
    pointer(0.5f);
    drag->TouchDown();
    pointer(0.6f);
    run(kFrame);
    EXPECT_NEAR(drag->dragDifference(), 0.1f, 1e-5f);
    EXPECT_NEAR(drag->steeringValue(), 1, 1e-4f);
    drag->TouchUp();

    pointer(0.5f);
    drag->TouchDown();
    pointer(0.75f);
    run(kFrame);
    EXPECT_NEAR(drag->dragDifference(), 0.35f, 1e-5f);
    EXPECT_EQ(drag->steeringValue(), 3) << "clamped from 3.5";
    drag->TouchUp();
    // Two presses have been made by now, but the level is started just once.
    EXPECT_THAT(journal->seen, ElementsAre("started"));

    // Pressed and released without moving: the drag stays where it was.
    drag->TouchDown();
    drag->TouchUp();
    EXPECT_NEAR(drag->dragDifference(), 0.35f, 1e-5f);
}

// The press is remembered even though the delay is still running, so once the control is enabled
// the drag is 0.7 - 0.5 = 0.2. Starting the level takes a fresh press after the delay, which the
// release and second press provide.
TEST_F(Drag, APressHeldFromBeforeTheDelayDragsButDoesNotStartTheLevel) {
    build();
    pointer(0.5f);
    drag->TouchDown();
    EXPECT_TRUE(drag->touched());
    pointer(0.7f);
    run(0.3f);  // enabled while the finger is down: measured from the earlier start, 0
    EXPECT_NEAR(drag->dragDifference(), 0.2f, 1e-5f);
    EXPECT_TRUE(journal->seen.empty());
    drag->TouchUp();
    drag->TouchDown();
    EXPECT_THAT(journal->seen, ElementsAre("started"));
}

// No time passes after build(), so both calls fall within the delay. If the release were ignored,
// the control would go on dragging without a finger on the screen.
TEST_F(Drag, AReleaseWhileDisabledStillLetsGo) {
    build();
    drag->TouchDown();
    drag->TouchUp();
    EXPECT_FALSE(drag->touched());
}

}  // namespace
}  // namespace venue::testing
