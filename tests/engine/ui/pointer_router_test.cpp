/*
 * Checks which UI element receives a pointer press and what is reported on release. Tests build
 * canvases with buttons or touch areas, feed pointer states to the platform input and step the
 * scene; handlers append to a journal whose content and order are then compared. Elements are
 * anchored at the lower left corner, so their rectangles can be read straight from the arguments.
 * Components are in place before scene.start(), and later changes to them must take effect on the
 * next click.
 */
#include "engine/ui/pointer_router.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_area.h"
#include "tests/support/frame_length.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

using engine::testing::kFrame;

struct RouterFixture : ::testing::Test {
    std::vector<std::string> journal;  // outlives the scene, whose teardown may still release
    Platform platform;
    Scene scene{platform};
    Entity& canvasEntity = scene.createEntity("canvas");
    Canvas& canvas = canvasEntity.addComponent<Canvas>();

    // An element with a rectangle at [min, min + size] of the canvas.
    Entity& element(const char* name, Entity& parent, Vec2 min, Vec2 size) {
        Entity& e = scene.createEntity(name, &parent);
        RectTransform& rt = e.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.sizeDelta = size;
        rt.setAnchoredPosition(min);
        return e;
    }
    Button& button(const char* name, Entity& parent, Vec2 min, Vec2 size) {
        Entity& e = element(name, parent, min, size);
        e.addComponent<Image>();
        Button& b = e.addComponent<Button>();
        // The handler keeps name as a bare pointer, so it must outlive the button; the callers
        // here pass string literals.
        b.addPressHandler([this, name] { journal.push_back(std::string(name) + ".press"); });
        return b;
    }
    // The order matters: the scene reads the pointer during its update, and endFrame closes the
    // input's frame only after that.
    void pointer(Vec2 screen, bool pressed) {
        platform.input.setPointer(screen, pressed);
        scene.update(kFrame);
        platform.input.endFrame();
    }
    // Press and release fall in separate frames, unlike the cases further down that put both into
    // one.
    void click(Vec2 screen) {
        pointer(screen, true);
        pointer(screen, false);
    }
};

TEST_F(RouterFixture, ButtonPressesWhenReleasedOverIt) {
    button("start", canvasEntity, {340, 100}, {400, 150});
    scene.start();
    click({500, 150});
    EXPECT_THAT(journal, ElementsAre("start.press"));

    // A press that begins on the button does not count if it ends elsewhere; the journal keeps its
    // single entry from the first click.
    pointer({500, 150}, true);
    pointer({500, 900}, true);  // slides off before letting go
    pointer({500, 900}, false);
    click({100, 100});  // beside it
    EXPECT_THAT(journal, ElementsAre("start.press"));
}

TEST_F(RouterFixture, RaycastTargetOnTopBlocksAndSwitchedOffPassesThrough) {
    button("next", canvasEntity, {0, 0}, {500, 500});
    Entity& panel = element("panel", canvasEntity, {0, 0}, {1080, 1920});  // drawn later: on top
    Image& panelImage = panel.addComponent<Image>();
    scene.start();
    click({100, 100});
    EXPECT_TRUE(journal.empty());
    // The panel has an image but no button, and is still the element hit. A graphic is enough to
    // stop a press from reaching what lies beneath it.
    EXPECT_EQ(scene.system<PointerRouter>().hitTest(scene, {100, 100}).element, &panel);

    panelImage.raycastTarget = false;
    click({100, 100});
    EXPECT_THAT(journal, ElementsAre("next.press"));

    // Made a target again first, so that the next click can pass only because the panel is
    // inactive.
    panelImage.raycastTarget = true;
    panel.setActive(false);
    click({100, 100});
    EXPECT_THAT(journal, ElementsAre("next.press", "next.press"));
}

TEST_F(RouterFixture, HigherSortingOrderCanvasIsAskedFirst) {
    button("low", canvasEntity, {0, 0}, {500, 500});
    Entity& popup = scene.createEntity("popup");
    // The popup is created later but sorts below the first canvas, so the first click goes to
    // "low". Lowering that canvas to -2 puts the popup at -1 on top, and the same click goes to
    // "high".
    popup.addComponent<Canvas>().sortingOrder = -1;
    button("high", popup, {0, 0}, {500, 500});
    scene.start();
    click({10, 10});
    canvas.sortingOrder = -2;
    click({10, 10});
    EXPECT_THAT(journal, ElementsAre("low.press", "high.press"));
}

TEST_F(RouterFixture, PressOnALabelReachesTheTargetAbove) {
    button("start", canvasEntity, {0, 0}, {500, 500});
    // The label covers its whole button, so the click meets the text first and has to be passed up
    // the hierarchy to the parent.
    Entity& label = element("label", *scene.find("start"), {0, 0}, {500, 500});
    label.addComponent<Text>().text = "START";
    scene.start();
    click({10, 10});
    EXPECT_THAT(journal, ElementsAre("start.press"));
}

TEST_F(RouterFixture, FullScreenAreaGetsPressAndReleaseAlsoWithinOneFrame) {
    Entity& areaEntity = element("input", canvasEntity, {0, 0}, {1080, 1920});
    TouchArea& area = areaEntity.addComponent<TouchArea>();  // no graphic: its rect takes input
    area.addPressHandler([&] { journal.push_back("down"); });
    area.addReleaseHandler([&] { journal.push_back("up"); });
    scene.start();

    pointer({540, 960}, true);
    // Moving while pressed must not report a second "down".
    pointer({600, 960}, true);
    EXPECT_TRUE(area.isPressed());
    pointer({600, 960}, false);
    EXPECT_THAT(journal, ElementsAre("down", "up"));

    // Pressed and let go between two frames.
    platform.input.setPointer({10, 10}, true);
    // Both states are set before the update, so looking only at the final one would miss the press
    // altogether.
    platform.input.setPointer({10, 10}, false);
    scene.update(kFrame);
    platform.input.endFrame();
    // Let go and pressed again between two frames: the old press ends before the new one.
    pointer({10, 10}, true);
    platform.input.setPointer({10, 10}, false);
    platform.input.setPointer({20, 20}, true);
    scene.update(kFrame);
    platform.input.endFrame();
    // Two entries come from the drag, two from the quick tap, one from the next press, and then
    // "up" and "down" from the single frame that ends it and starts another.
    EXPECT_THAT(journal, ElementsAre("down", "up", "down", "up", "down", "up", "down"));
    EXPECT_TRUE(area.isPressed());
}

TEST_F(RouterFixture, WorldCanvasesAndInactiveCanvasesTakeNoPointer) {
    canvas.renderMode = Canvas::RenderMode::WorldSpace;
    button("world", canvasEntity, {0, 0}, {500, 500});
    Entity& hidden = scene.createEntity("hidden");
    hidden.addComponent<Canvas>();
    button("hiddenButton", hidden, {0, 0}, {500, 500});
    // Both buttons cover the clicked point, so a canvas wrongly taking part would leave its
    // button's name in the journal.
    hidden.setActive(false);
    scene.start();
    click({10, 10});
    EXPECT_TRUE(journal.empty());
}

}  // namespace
