/*
 * Checks the arithmetic that turns anchors, pivots and sizes into rectangles in canvas units. A
 * canvas derives its scale from the screen size and supplies the outermost rectangle; each
 * RectTransform then places itself within its parent's. Most results are compared exactly, and
 * those that pass through logarithms or inexact fractions with a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

namespace {

void expectNear(Vec2 a, Vec2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

TEST(Canvas, ScaleFactorBlendsWidthAndHeightRatios) {
    Platform platform;
    Scene scene{platform};
    Canvas& canvas = scene.createEntity("canvas").addComponent<Canvas>();
    // The ratios are taken against 1080 by 1920. For 1080 by 2400 they are 1 and 1.25, so an even
    // blend gives the square root of 1.25, about 1.118, rather than 1.125.
    const struct {
        Vec2 screen;
        float match, scale;
    } cases[] = {
        {{1080, 1920}, 0.5f, 1},        // the reference itself
        {{540, 960}, 0.5f, 0.5f},       // same aspect, half size
        {{1080, 2400}, 0.0f, 1},        // taller phone, width matched
        {{1080, 2400}, 1.0f, 1.25f},    // height matched
        {{1080, 2400}, 0.5f, 1.1180f},  // geometric mean of 1 and 1.25
        {{1920, 1080}, 0.5f, 1.0f},     // landscape: 1.778 and 0.5625 average out in log space
        {{0, 0}, 0.5f, 1},              // no screen yet
    };
    for (const auto& c : cases) {
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(c.screen), c.scale, 1e-3f)
            << c.screen.x << "x" << c.screen.y;
    }
    // The same screen gives 0.5 in screen mode above; a world canvas ignores the screen and stays
    // at 1.
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    EXPECT_EQ(canvas.scaleFactor({540, 960}), 1);
}

struct LayoutFixture : ::testing::Test {
    Platform platform;
    Scene scene{platform};
    Entity& root = scene.createEntity("canvas");
    Canvas& canvas = root.addComponent<Canvas>();
    // The root gets its RectTransform after its Canvas, so the canvas must find it later rather
    // than rely on it when added.
    void SetUp() override { root.addComponent<RectTransform>(); }
    RectTransform& element(const char* name, Entity& parent) {
        return scene.createEntity(name, &parent).addComponent<RectTransform>();
    }
};

TEST_F(LayoutFixture, ScreenCanvasCoversTheScreenInCanvasUnits) {
    // Half the reference size means a scale of 0.5: the rectangle is still 1080 by 1920 units, and
    // pixel 270 lies at unit 270 / 0.5 = 540.
    platform.input.setScreenSize({540, 960});
    EXPECT_EQ(canvas.rect(), (UiRect{{0, 0}, {1080, 1920}}));
    expectNear(canvas.screenToCanvas({270, 480}), {540, 960});
    expectNear(canvas.canvasToScreen({540, 960}), {270, 480});
    EXPECT_EQ(root.getComponent<RectTransform>()->canvasRect(), canvas.rect());
}

TEST_F(LayoutFixture, AnchorsPivotAndOffsetsPlaceTheRect) {
    // A button pinned to the bottom centre, pivot at its middle, 175 up.
    RectTransform& button = element("button", root);
    // Equal anchors make a point, here (540, 0), and sizeDelta is then the full size. The pivot
    // lands at (540, 175), and half of 400 by 150 on each side gives 340 to 740 and 100 to 250.
    button.anchorMin = button.anchorMax = {0.5f, 0};
    button.sizeDelta = {400, 150};
    button.setAnchoredPosition({0, 175});
    EXPECT_EQ(button.canvasRect(), (UiRect{{340, 100}, {740, 250}}));
    EXPECT_EQ(button.pivotCanvasPosition(), (Vec2{540, 175}));

    // A bar stretched across the top with 20 units of margin each side, pivot at its top.
    RectTransform& bar = element("bar", root);
    bar.anchorMin = {0, 1};
    bar.anchorMax = {1, 1};
    bar.pivot = {0.5f, 1};
    // Here sizeDelta is added to the span between the anchors: 1080 - 40 = 1040 wide and 0 + 60
    // high. The pivot at the top edge makes the bar hang down from 1920 to 1860.
    bar.sizeDelta = {-40, 60};
    EXPECT_EQ(bar.canvasRect(), (UiRect{{20, 1860}, {1060, 1920}}));

    // A child laid out in its parent's rect, through a plain entity in between.
    Entity& group = scene.createEntity("group", &bar.entity());
    // The group has no RectTransform, so the icon measures from the bar's lower left corner: 20 +
    // 10 = 30 and 1860 + 5 = 1865.
    RectTransform& icon = element("icon", group);
    icon.anchorMin = icon.anchorMax = {0, 0};
    icon.pivot = {0, 0};
    icon.sizeDelta = {50, 50};
    icon.setAnchoredPosition({10, 5});
    EXPECT_EQ(icon.canvasRect(), (UiRect{{30, 1865}, {80, 1915}}));
    EXPECT_EQ(icon.canvas(), &canvas);
}

TEST_F(LayoutFixture, PivotCanvasPositionRoundTripsThroughAnchoredPosition) {
    RectTransform& panel = element("panel", root);
    panel.anchorMin = {0.1f, 0.2f};
    panel.anchorMax = {0.5f, 0.4f};
    panel.pivot = {0.25f, 0.75f};
    RectTransform& base = element("base", panel.entity());
    base.anchorMin = base.anchorMax = {1, 0};
    // The setter has to work back through the panel's rectangle and the anchor at its lower right
    // corner to find the anchored position that gives this point.
    base.setPivotCanvasPosition({300, 500});
    expectNear(base.pivotCanvasPosition(), {300, 500});
}

TEST_F(LayoutFixture, WorldCanvasLaysOutAroundItsPivot) {
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    RectTransform& own = *root.getComponent<RectTransform>();
    // With the pivot in the middle, a size of 200 by 100 reaches 100 and 50 units to either side
    // of the origin.
    own.sizeDelta = {200, 100};
    EXPECT_EQ(canvas.rect(), (UiRect{{-100, -50}, {100, 50}}));
    RectTransform& fill = element("fill", root);
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    // Anchors at opposite corners with no size added make the child equal to its parent, negative
    // coordinates included.
    fill.sizeDelta = {0, 0};
    EXPECT_EQ(fill.canvasRect(), canvas.rect());
}

}  // namespace
