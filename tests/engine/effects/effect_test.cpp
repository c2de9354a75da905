/*
 * Checks when effects fire and what they are told. A NotingEffect writes each firing to a journal;
 * the tests change texts, fills and activity, or create and destroy entities, and compare the
 * journal with the changes that should count. Starting values are set up first and are no events
 * by default, so most tests run two frames before making a change. The last test covers the scale
 * punch, both on a live entity and through its curve function.
 */
#include "engine/effects/effect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/effects/particle_emitter.h"
#include "engine/effects/scale_punch_effect.h"
#include "engine/effects/spawn_effect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/support/frame_length.h"

using namespace engine;

namespace {

using engine::testing::kFrame;

// Notes each time it fires, with the change it was given.
class NotingEffect : public Effect {
public:
    // Keeps a reference to the journal, which must outlive the effect.
    NotingEffect(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

protected:
    void react(const EffectEvent& e) override {
        // The change is optional. A text set to "10" on entity a is noted as "a 10", while an
        // event without a number, such as an enable, leaves the bare label. The cast drops any
        // fraction.
        journal_.push_back(label_ + (e.change ? " " + std::to_string(static_cast<int>(*e.change))
                                              : std::string()));
    }

private:
    std::vector<std::string>& journal_;
    std::string label_;
};

struct EffectFixture : ::testing::Test {
    std::vector<std::string> journal;
    Platform platform;
    Scene scene{platform};

    // Carries both a text and an image, so that one helper serves the text and fill triggers and a
    // test can change the part that should not fire.
    Entity& labelled(const std::string& name, EffectTrigger trigger,
                     EffectChange when = EffectChange::Any) {
        Entity& e = scene.createEntity(name);
        // Written to the field before the effect exists: this is the starting value and not a
        // change.
        e.addComponent<Text>().text = "0";
        e.addComponent<Image>();
        NotingEffect& effect = e.addComponent<NotingEffect>(journal, name);
        effect.trigger = trigger;
        effect.when = when;
        return e;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.update(kFrame);
    }
    // One frame is not enough: a change made after the first update still counts as a starting
    // value. After the second it is an event.
    void startPastTheFirstFrame() {
        scene.start();
        frames(2);
    }
};

// Each effect hears its own entity only, once per change, and not a text set to what it was.
TEST_F(EffectFixture, ATextChangeFiresOnceForItsOwnEntityOnly) {
    Entity& a = labelled("a", EffectTrigger::TextChange);
    Entity& b = labelled("b", EffectTrigger::TextChange);
    startPastTheFirstFrame();
    a.getComponent<Text>()->setText("10");
    // Same text again, so no second event. The next line does the same for b, whose text has been
    // "0" from the beginning.
    a.getComponent<Text>()->setText("10");
    b.getComponent<Text>()->setText("0");
    a.getComponent<Image>()->setFillAmount(0.5f);  // not its trigger
    EXPECT_EQ(journal, (std::vector<std::string>{"a 10"}));
}

TEST_F(EffectFixture, WhichChangesOfANumberCount) {
    struct Case {
        EffectChange when;
        const char* before;
        const char* after;
        bool fires;
    };
    // Numbers are read even with a sign after them, so "30$" to "20$" is a fall, and -10 to -20 is
    // one too. "MAX" is no number, so going from it to 10 is no rise, though it still counts as a
    // change of some kind. Reaching zero has to end at zero: 20 to 10 does not fire.
    const Case cases[] = {
        {EffectChange::Rises, "10", "20", true},   {EffectChange::Rises, "20", "10", false},
        {EffectChange::Falls, "30$", "20$", true}, {EffectChange::Falls, "20$", "30$", false},
        {EffectChange::ToZero, "10$", "0$", true}, {EffectChange::ToZero, "20$", "10$", false},
        {EffectChange::Rises, "MAX", "10", false}, {EffectChange::Any, "MAX", "10", true},
        {EffectChange::Falls, "-10", "-20", true}, {EffectChange::ToFull, "0", "1", true},
    };
    for (const Case& c : cases) {
        // Each case has a scene of its own but shares the fixture's journal.
        journal.clear();
        Platform p;
        Scene s{p};
        Entity& e = s.createEntity("label");
        e.addComponent<Text>().text = c.before;
        NotingEffect& effect = e.addComponent<NotingEffect>(journal, "fired");
        effect.when = c.when;
        effect.trigger = EffectTrigger::TextChange;
        s.start();
        s.update(kFrame);
        s.update(kFrame);
        e.getComponent<Text>()->setText(c.after);
        EXPECT_EQ(journal.size(), c.fires ? 1u : 0u) << c.before << " -> " << c.after;
    }
}

TEST_F(EffectFixture, EnableCreateAndDestroyAreEventsOfTheEntityItself) {
    Entity& shown = labelled("shown", EffectTrigger::Enable);
    Entity& doomed = labelled("doomed", EffectTrigger::Destroy);
    labelled("kept", EffectTrigger::Destroy);
    startPastTheFirstFrame();
    EXPECT_TRUE(journal.empty());  // the scene's own start is no event

    shown.setActive(false);
    shown.setActive(true);
    shown.setActive(true);  // already shown
    // Made while the scene is running, so its creation is an event, unlike that of the entities
    // present at the start.
    labelled("created", EffectTrigger::Create);
    scene.destroy(doomed);
    frames(1);
    // The doomed entity comes last, as destruction waits for the end of the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"shown", "created", "doomed"}));
}

TEST_F(EffectFixture, TheSceneGoingAwayIsNoDestruction) {
    {
        // The inner scope ends the scene while the fixture's journal lives on to be checked.
        // Ending a scene destroys its entities, but must not set off their destroy effects.
        Platform p;
        Scene s{p};
        Entity& e = s.createEntity("kept");
        e.addComponent<NotingEffect>(journal, "kept").trigger = EffectTrigger::Destroy;
        s.start();
        s.update(kFrame);
        s.update(kFrame);
    }
    EXPECT_TRUE(journal.empty());
}

TEST_F(EffectFixture, StartingValuesAreNoEventsUnlessAskedFor) {
    Entity& quiet = labelled("quiet", EffectTrigger::TextChange);
    Entity& eager = labelled("eager", EffectTrigger::TextChange);
    // Makes this effect treat changes to starting values as events; the quiet one beside it keeps
    // the default and shows the difference.
    eager.getComponent<NotingEffect>()->fireAtStart = true;
    scene.start();
    frames(1);  // the first frame restores saved values
    quiet.getComponent<Text>()->setText("350");
    eager.getComponent<Text>()->setText("350");
    EXPECT_EQ(journal, (std::vector<std::string>{"eager 350"}));
}

TEST_F(EffectFixture, AFillReachingFullFiresOnce) {
    Entity& pad = labelled("pad", EffectTrigger::FillChange, EffectChange::ToFull);
    startPastTheFirstFrame();
    Image& fill = *pad.getComponent<Image>();
    // Starts from empty, so that reaching 1 is a real change. This call does not count as reaching
    // full.
    fill.setFillAmount(0);
    for (float f = 0.1f; f < 1.5f; f += 0.1f) fill.setFillAmount(f);  // past 1: held at 1
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(EffectFixture, APunchEndsAtTheRestScaleAndGrowInStartsFromNothing) {
    Entity& e = scene.createEntity("button");
    // A rest scale other than 1 shows that the punch works from the entity's own scale and returns
    // to it.
    e.setLocalScale({2, 2, 2});
    Text& text = e.addComponent<Text>();
    ScalePunchEffect& punch = e.addComponent<ScalePunchEffect>();
    punch.trigger = EffectTrigger::TextChange;
    punch.duration = 0.2f;
    startPastTheFirstFrame();
    text.setText("1");
    // Three frames must fall inside the 0.2 second punch, and the 20 frames further down must
    // outlast it.
    frames(3);
    EXPECT_GT(e.localScale().x, 2.0f);
    text.setText("2");  // a second punch while the first runs: about the same rest scale
    frames(20);
    EXPECT_FLOAT_EQ(e.localScale().x, 2.0f);

    // The curve is an offset from the rest scale: -1 is no size at all, 0 is the rest scale and
    // anything above 0 is larger than it.
    EXPECT_FLOAT_EQ(ScalePunchEffect::curve(ScalePunchEffect::Mode::GrowIn, 0, 0.15f), -1.0f);
    float peak = -1;
    // Samples the curve in steps of 0.01 and keeps the highest value. Adding up floats may miss 1
    // exactly, so the end point is checked separately below.
    for (float t = 0; t <= 1; t += 0.01f)
        peak = std::max(peak, ScalePunchEffect::curve(ScalePunchEffect::Mode::GrowIn, t, 0.15f));
    EXPECT_GT(peak, 0.05f);  // overshoots
    EXPECT_NEAR(ScalePunchEffect::curve(ScalePunchEffect::Mode::GrowIn, 1, 0.15f), 0, 1e-6f);
}

}  // namespace
