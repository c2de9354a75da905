#include "engine/ui/joystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/frame_length.h"

using namespace engine;

namespace {

using engine::testing::kFrame;
constexpr float kTol = 1e-4f;

// A screen canvas with a joystick over its lower half: the area takes presses, the base and the
// handle are its visuals.
struct JoystickFixture : ::testing::Test {
    Platform platform;
    Scene scene{platform};
    Entity& canvasEntity = scene.createEntity("canvas");
    Entity& area = scene.createEntity("joystick", &canvasEntity);
    Entity& base = scene.createEntity("background", &area);
    Entity& knob = scene.createEntity("handle", &base);
    Joystick& stick = area.addComponent<Joystick>();

    void SetUp() override {
        canvasEntity.addComponent<Canvas>();
        RectTransform& areaRect = area.addComponent<RectTransform>();
        areaRect.anchorMin = {0, 0};
        areaRect.anchorMax = {1, 0.5f};
        areaRect.sizeDelta = {0, 0};
        area.addComponent<Image>().color.a = 0;  // invisible, but takes the pointer
        RectTransform& baseRect = base.addComponent<RectTransform>();
        baseRect.sizeDelta = {300, 300};
        base.addComponent<Image>();
        knob.addComponent<RectTransform>().sizeDelta = {120, 120};
        stick.background = baseRect;
        stick.handle = *knob.getComponent<RectTransform>();
        stick.handleRange = 150;
        scene.start();
    }

    void frame() {
        scene.update(kFrame);
        platform.input.endFrame();
    }
    void pointer(Vec2 screen, bool pressed) {
        platform.input.setPointer(screen, pressed);
        frame();
    }
    void expectReads(float h, float v) {
        EXPECT_NEAR(stick.horizontal(), h, kTol);
        EXPECT_NEAR(stick.vertical(), v, kTol);
    }
};

TEST_F(JoystickFixture, BaseAppearsWherePressBeginsAndHandleFollowsTheDrag) {
    EXPECT_FALSE(base.activeSelf()) << "hidden until pressed";
    pointer({300, 400}, true);
    EXPECT_TRUE(stick.isPressed());
    EXPECT_TRUE(base.activeSelf());
    EXPECT_EQ(stick.basePosition(), (Vec2{300, 400}));
    EXPECT_EQ(base.getComponent<RectTransform>()->pivotCanvasPosition(), (Vec2{300, 400}));
    expectReads(0, 0);

    pointer({375, 400}, true);  // half the range to the right
    expectReads(0.5f, 0);
    EXPECT_EQ(knob.getComponent<RectTransform>()->anchoredPosition(), (Vec2{75, 0}));

    pointer({450, 400}, true);  // exactly the range: full deflection
    expectReads(1, 0);
    pointer({300, 100}, true);  // twice the range down: clamped to the range
    expectReads(0, -1);
    EXPECT_EQ(knob.getComponent<RectTransform>()->anchoredPosition(), (Vec2{0, -150}));
    pointer({600, 700}, true);  // beyond it diagonally: direction kept at length 1
    expectReads(std::sqrt(0.5f), std::sqrt(0.5f));

    pointer({600, 700}, false);
    EXPECT_FALSE(stick.isPressed());
    expectReads(0, 0);
    EXPECT_EQ(knob.getComponent<RectTransform>()->anchoredPosition(), (Vec2{0, 0}));
    EXPECT_FALSE(base.activeSelf());

    pointer({800, 200}, true);  // the next press brings the base to its own point
    EXPECT_EQ(base.getComponent<RectTransform>()->pivotCanvasPosition(), (Vec2{800, 200}));
}

TEST_F(JoystickFixture, PressOutsideItsAreaIsNotTaken) {
    pointer({300, 1500}, true);  // upper half of the screen
    EXPECT_FALSE(stick.isPressed());
    EXPECT_FALSE(base.activeSelf());
}

TEST_F(JoystickFixture, PointerIsConvertedFromScreenToCanvasUnits) {
    platform.input.setScreenSize({540, 960});  // half the reference: one pixel is two units
    pointer({150, 200}, true);
    EXPECT_EQ(stick.basePosition(), (Vec2{300, 400}));
    pointer({150 + 75, 200}, true);  // 75 pixels = 150 units = the range
    expectReads(1, 0);
}

TEST_F(JoystickFixture, DeadZoneReadsZeroUpToAndIncludingItsEdge) {
    stick.deadZone = 0.2f;
    const struct {
        Vec2 raw, reads;
    } cases[] = {
        {{0.1f, 0}, {0, 0}},        // inside
        {{0.2f, 0}, {0, 0}},        // on the edge
        {{0.12f, -0.16f}, {0, 0}},  // length 0.2 diagonally
        {{0.21f, 0}, {0.21f, 0}},   // above it: kept as is, not rescaled
        {{0, -0.5f}, {0, -0.5f}},
    };
    for (const auto& c : cases) {
        stick.setInput(c.raw);
        EXPECT_NEAR(stick.horizontal(), c.reads.x, kTol) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(stick.vertical(), c.reads.y, kTol) << c.raw.x << "," << c.raw.y;
    }
}

TEST_F(JoystickFixture, AxisSnappingByDirectionAngle) {
    using S = Joystick::AxisSnapping;
    const struct {
        Vec2 raw;
        S mode;
        Vec2 reads;
    } cases[] = {
        {{0.5f, 0.1f}, S::None, {0.5f, 0.1f}},
        {{0.5f, 0.1f}, S::Horizontal, {1, 0.1f}},
        {{0.5f, 0.1f}, S::Vertical, {0.5f, 0}},  // 79 degrees from up: not vertical
        {{0.5f, 0.1f}, S::Both, {1, 0}},
        {{0.3f, 0.3f}, S::Both, {1, 1}},  // 45 degrees: a diagonal
        {{-0.3f, 0.3f}, S::Both, {-1, 1}},
        {{0.1f, 0.9f}, S::Both, {0, 1}},  // 6 degrees: straight up
        {{0.1f, 0.9f}, S::Horizontal, {0, 0.9f}},
        {{-0.2f, -0.9f}, S::Both, {0, -1}},           // 167 degrees: straight down
        {{-0.9f, -0.2f}, S::Vertical, {-0.9f, 0}},    // 102 degrees: sideways
        {{-0.5f, -0.45f}, S::Vertical, {-0.5f, -1}},  // 132 degrees: diagonal
        {{0.4f, 0}, S::Both, {1, 0}},                 // an axis at 0 stays 0
        {{0, 0}, S::Both, {0, 0}},
    };
    for (const auto& c : cases) {
        stick.snapping = c.mode;
        stick.setInput(c.raw);
        EXPECT_NEAR(stick.horizontal(), c.reads.x, kTol)
            << c.raw.x << "," << c.raw.y << " mode " << int(c.mode);
        EXPECT_NEAR(stick.vertical(), c.reads.y, kTol)
            << c.raw.x << "," << c.raw.y << " mode " << int(c.mode);
    }
}

TEST_F(JoystickFixture, KeysHeldGiveFullDeflectionAndLetGoReturnsToZero) {
    const struct {
        std::vector<std::string> keys;
        Vec2 reads;
    } cases[] = {
        {{"W"}, {0, 1}},
        {{"Down"}, {0, -1}},
        {{"A"}, {-1, 0}},
        {{"Right"}, {1, 0}},
        {{"W", "D"}, {std::sqrt(0.5f), std::sqrt(0.5f)}},
        {{"A", "D"}, {0, 0}},  // opposite keys cancel
    };
    for (const auto& c : cases) {
        for (const auto& k : c.keys) platform.input.pressKey(k);
        frame();
        EXPECT_NEAR(stick.horizontal(), c.reads.x, kTol) << c.keys[0];
        EXPECT_NEAR(stick.vertical(), c.reads.y, kTol) << c.keys[0];
        for (const auto& k : c.keys) platform.input.releaseKey(k);
        frame();
        expectReads(0, 0);
    }

    stick.keyboardInput = false;
    platform.input.pressKey("W");
    frame();
    expectReads(0, 0);
}

TEST_F(JoystickFixture, PointerOwnsTheStickWhilePressedAndDirectInputStays) {
    platform.input.pressKey("W");
    pointer({300, 400}, true);
    pointer({300 - 150, 400}, true);
    expectReads(-1, 0);  // the finger, not the key
    pointer({300 - 150, 400}, false);
    frame();
    expectReads(0, 1);  // the key again once the finger is off
    platform.input.releaseKey("W");
    frame();

    stick.setInput({0, -0.4f});  // a headless feed is kept across frames
    frame();
    frame();
    expectReads(0, -0.4f);
    stick.setInput({std::numeric_limits<float>::quiet_NaN(), 1});
    expectReads(0, 0);
    stick.setInput({0.5f, 0});
    stick.release();
    expectReads(0, 0);
}

TEST_F(JoystickFixture, DisablingWhilePressedLetsGo) {
    pointer({300, 400}, true);
    pointer({450, 400}, true);
    stick.setEnabled(false);
    expectReads(0, 0);
    EXPECT_FALSE(stick.isPressed());
    EXPECT_FALSE(base.activeSelf());
    pointer({450, 400}, false);  // the release reaches nobody
    stick.setEnabled(true);
    expectReads(0, 0);
}

TEST_F(JoystickFixture, VisualsStayWhenNotHidden) {
    stick.hideWhenReleased = false;
    base.setActive(true);
    pointer({300, 400}, true);
    pointer({300, 400}, false);
    EXPECT_TRUE(base.activeSelf());
}

}  // namespace
