/*
 * Drives Image, Button, TouchArea and Slider through their C++ methods, without scene data.
 * Handlers write into a journal or a local list, and the tests compare that with the exact calls
 * expected, so both missing and surplus notices show up. WidgetFixture starts its scene before a
 * test adds any component, so widgets are added to a running scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/touch_area.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

struct WidgetFixture : ::testing::Test {
    std::vector<std::string> journal;  // outlives the scene, whose teardown may still release
    Platform platform;
    Scene scene{platform};
    Entity& entity = scene.createEntity("widget");
    void SetUp() override { scene.start(); }
};

TEST(Image, FillAmountIsClampedToUnitRange) {
    Platform platform;
    Scene scene{platform};
    Image& image = scene.createEntity("fill").addComponent<Image>();
    // Covers both limits, values beyond them and the two special ones: NaN, which compares false
    // with everything and so needs a defined result, becomes 0, and infinity becomes 1.
    const struct {
        float in, out;
    } cases[] = {{-0.5f, 0},
                 {0, 0},
                 {0.3f, 0.3f},
                 {1, 1},
                 {1.7f, 1},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 1}};
    for (const auto& c : cases) {
        image.setFillAmount(c.in);
        EXPECT_EQ(image.fillAmount(), c.out) << "in " << c.in;
    }
}

TEST_F(WidgetFixture, ButtonRunsHandlersInOrderOnlyWhenInteractableAndActive) {
    Button& button = entity.addComponent<Button>();
    button.addPressHandler([&] { journal.push_back("first"); });
    // Adds a handler while the button is running its handlers, which must neither disturb the
    // current press nor run within it.
    button.addPressHandler([&] {
        journal.push_back("second");
        button.addPressHandler([&] { journal.push_back("added"); });  // runs from the next press on
    });
    EXPECT_TRUE(button.press());
    EXPECT_THAT(journal, ElementsAre("first", "second"));

    journal.clear();
    // The two conditions are tested one at a time: first not interactable on an active entity,
    // then interactable on an inactive one.
    button.interactable = false;
    EXPECT_FALSE(button.press());
    button.interactable = true;
    entity.setActive(false);
    EXPECT_FALSE(button.press());
    EXPECT_TRUE(journal.empty());

    entity.setActive(true);
    EXPECT_TRUE(button.press());
    // This press runs the handler added by the first one. "second" adds another copy now, which
    // again has to wait, so "added" appears once.
    EXPECT_THAT(journal, ElementsAre("first", "second", "added"));
}

TEST_F(WidgetFixture, TouchAreaPairsPressesAndReleasesAndReleasesWhenDisabled) {
    TouchArea& area = entity.addComponent<TouchArea>();
    area.addPressHandler([&] { journal.push_back("down"); });
    area.addReleaseHandler([&] { journal.push_back("up"); });
    // Nothing is pressed yet, so the release is refused, and no "up" appears in the journal.
    EXPECT_FALSE(area.release());
    EXPECT_TRUE(area.press());
    EXPECT_FALSE(area.press());
    EXPECT_TRUE(area.isPressed());
    area.setEnabled(false);  // hidden while held: the press ends
    EXPECT_FALSE(area.isPressed());
    EXPECT_FALSE(area.press());  // a disabled area takes no press
    // The single "up" comes from disabling the area, so whoever handled "down" is not left
    // waiting.
    EXPECT_THAT(journal, ElementsAre("down", "up"));
}

TEST_F(WidgetFixture, SliderClampsNotifiesOnChangeAndStretchesItsFill) {
    Slider& slider = entity.addComponent<Slider>();
    RectTransform& fill = scene.createEntity("fill", &entity).addComponent<RectTransform>();
    slider.fillRect = fill;
    std::vector<float> seen;
    slider.addValueChangedHandler([&](float v) { seen.push_back(v); });

    // The range is still the default, 0 to 1.
    slider.setValue(0.25f);
    slider.setValue(0.25f);  // unchanged: no notice
    slider.setValue(3);      // clamped to the maximum
    slider.setValue(5);      // still the maximum: no notice
    EXPECT_EQ(slider.value(), 1);
    // Four calls give two notices: what counts is a change of the clamped value, so 3 is reported
    // as 1, and 5 clamps to the same 1.
    EXPECT_THAT(seen, ElementsAre(0.25f, 1.0f));

    slider.setMaxValue(4);  // a wider range keeps the value where it is
    EXPECT_EQ(slider.value(), 1);
    // 1 in a range of 0 to 4 is a quarter. The fill shows it through its anchors, from 0 to 0.25
    // of the parent's width, and follows a change of range even though the value stayed the same.
    EXPECT_EQ(slider.normalizedValue(), 0.25f);
    EXPECT_EQ(fill.anchorMin.x, 0);
    EXPECT_EQ(fill.anchorMax.x, 0.25f);

    slider.setMaxValue(0.5f);  // a narrower one pulls it in and says so
    EXPECT_EQ(slider.value(), 0.5f);
    EXPECT_THAT(seen, ElementsAre(0.25f, 1.0f, 0.5f));

    slider.setValueWithoutNotify(0.1f);
    slider.setValue(std::numeric_limits<float>::quiet_NaN());  // ignored
    // NaN leaves the 0.1 in place instead of falling back to a limit, and neither call adds a
    // notice.
    EXPECT_EQ(slider.value(), 0.1f);
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
