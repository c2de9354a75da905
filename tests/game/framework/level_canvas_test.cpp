// The level canvases, the level labels and the progress bar.
#include <gmock/gmock.h>

#include "engine/scene/component_registry.h"
#include "engine/scene/load_context.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "framework/haptic.h"
#include "framework/level_canvas_manager.h"
#include "framework/level_text_ui.h"
#include "framework/progress_bar.h"
#include "framework/register_framework.h"
#include "tests/game/framework/framework_fixture.h"

namespace venue::testing {
namespace {

using ::testing::ElementsAre;

// Holds a full set of canvases around one LevelCanvasManager. Tests drive it through the hub,
// advance time and then compare the names of the visible entities.
struct Canvases : FrameworkFixture {
    engine::Entity *startCanvas = nullptr, *inGame = nullptr, *fail = nullptr;
    std::vector<engine::Entity*> wins, particles;
    LevelCanvasManager* manager = nullptr;

    // A scene with two win canvases and two particles; everything starts active.
    void build(bool particleElleKonuldu = false) {
        // Each build() is a scene load: the entities are new, while the preferences carry over
        // from the one before. The test of the start canvas relies on this.
        newScene();
        add<Haptic>("Haptic");
        startCanvas = &entity("Start");
        inGame = &entity("InGame");
        fail = &entity("Fail");
        wins = {&entity("WinA"), &entity("WinB")};
        particles = {&entity("ParticleA"), &entity("ParticleB")};
        // The particles begin inactive, so finding one in shown() means that the manager activated
        // it.
        for (engine::Entity* p : particles) p->setActive(false);
        manager = &add<LevelCanvasManager>("Canvases");
        manager->levelStartCanvas = engine::Ref<engine::Entity>(startCanvas);
        manager->inGameCanvas = engine::Ref<engine::Entity>(inGame);
        manager->levelFailedCanvas = engine::Ref<engine::Entity>(fail);
        for (engine::Entity* w : wins) manager->levelWinCanvasList.emplace_back(w);
        for (engine::Entity* p : particles) manager->particleInstantiateTransforms.emplace_back(p);
        manager->particleElleKonuldu = particleElleKonuldu;
        start();
    }
    // The names come out in the fixed order of this list, not in the order of activation, so
    // ElementsAre checks what is visible and not when it appeared.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (engine::Entity* e :
             {startCanvas, inGame, fail, wins[0], wins[1], particles[0], particles[1]})
            if (e->activeSelf()) out.push_back(e->name());
        return out;
    }
    // Which win canvas appears is random, so the tests count the visible ones instead of naming
    // one.
    size_t winsShown() const {
        return (wins[0]->activeSelf() ? 1 : 0) + (wins[1]->activeSelf() ? 1 : 0);
    }
};

// The preference displayStartCanvas carries the state across scenes: -1 once the canvas has had
// its turn, and 0 again after quit(). The fail and win canvases are active when built, so their
// absence from the first list shows that the manager hides them at the start.
TEST_F(Canvases, TheStartCanvasShowsInTheFirstSceneOfARunOnly) {
    build();
    EXPECT_THAT(shown(), ElementsAre("Start", "InGame"));
    EXPECT_EQ(prefs->getInt("displayStartCanvas"), -1);
    hub->LevelStarted();
    EXPECT_THAT(shown(), ElementsAre("InGame"));

    build();  // a scene load within the run
    EXPECT_THAT(shown(), ElementsAre("InGame"));

    scene->quit();  // the app closes: the next run shows it again
    EXPECT_EQ(prefs->getInt("displayStartCanvas"), 0);
    build();
    EXPECT_THAT(shown(), ElementsAre("Start", "InGame"));
}

// Two delays of one second each follow the completion: the particles appear after the first, and
// the win canvas with its haptic after the second. The runs stop just before and just after each
// limit, at 0.99, 1.01, 1.98 and 2.02 seconds.
TEST_F(Canvases, VictoryShowsParticlesThenOneWinCanvasThenTheSuccessHaptic) {
    build();
    hub->LevelStarted();
    hub->LevelCompleted(LevelType::LevelType_1);
    run(0.99f);
    EXPECT_THAT(shown(), ElementsAre("InGame"));
    run(0.02f);
    EXPECT_THAT(shown(), ElementsAre("InGame", "ParticleA", "ParticleB"));
    run(0.97f);
    // At 1.98 seconds the haptic must not have played yet; it belongs to the win canvas and not to
    // the particles.
    EXPECT_TRUE(platform.haptics.played().empty());
    run(0.04f);
    EXPECT_EQ(winsShown(), 1u);
    EXPECT_FALSE(inGame->activeSelf());
    EXPECT_THAT(platform.haptics.played(), ElementsAre(engine::HapticKind::Success));
}

// The flag skips the activation of the particles but not their delay, so the win canvas still
// takes two seconds.
TEST_F(Canvases, WithParticlesPlacedByHandNoneIsActivatedAndTheTimingHolds) {
    build(true);
    hub->LevelCompleted(LevelType::LevelType_1);
    run(2.02f);
    EXPECT_FALSE(particles[0]->activeSelf());
    EXPECT_EQ(winsShown(), 1u);
}

// Defeat has a single delay of one second. The fail canvas then takes the place of the in-game
// canvas, and the failure haptic has played by the same check.
TEST_F(Canvases, DefeatShowsTheFailCanvasThenTheFailureHaptic) {
    build();
    hub->LevelStarted();
    hub->LevelFailed();
    run(0.99f);
    EXPECT_FALSE(fail->activeSelf());
    run(0.02f);
    EXPECT_THAT(shown(), ElementsAre("Fail"));
    EXPECT_THAT(platform.haptics.played(), ElementsAre(engine::HapticKind::Failure));
}

// Hiding picks no single canvas: every win canvas goes, whichever one was shown.
TEST_F(Canvases, HidingLeavesNoWinCanvasVisible) {
    // The win canvas is drawn from the platform's random source, so several seeds are tried and
    // the result must not depend on the draw.
    for (uint64_t seed = 0; seed < 8; ++seed) {
        platform.random.setSeed(seed);
        build();
        hub->LevelCompleted(LevelType::LevelType_1);
        run(2.02f);
        // Without a visible win canvas here, the zero expected after hiding would prove nothing,
        // so the test stops at once.
        ASSERT_EQ(winsShown(), 1u);
        hub->LevelCreated();  // the flow hides the end canvases again
        EXPECT_EQ(winsShown(), 0u) << "seed " << seed;
    }
}

// A reload is requested by the scene's index in the build list: level1 stands at index 1. A scene
// missing from the list has no index, so the manager warns and requests nothing.
TEST_F(Canvases, RestartReloadsTheActiveSceneAndWarnsOutsideTheBuildList) {
    platform.scenes.setBuildList({"boot", "level1"});
    platform.scenes.setActiveScene("level1");
    build();
    manager->RestartLevel();
    // takeRequest() also clears the request, so the check after the second restart cannot find
    // this one again.
    EXPECT_EQ(platform.scenes.takeRequest(), 1);

    platform.scenes.setActiveScene("scratch");
    manager->RestartLevel();
    EXPECT_FALSE(platform.scenes.takeRequest());
    EXPECT_TRUE(warned("cannot reload scene \"scratch\""));
}

TEST_F(FrameworkFixture, LevelTextsShowTheCurrentAndNextLevel) {
    // Stored before start(), because SaveSystem reads the level when it is created. With 9 the
    // next level is 10, so the labels also cover the step to two digits.
    prefs->setInt("CURRENT_LEVEL", 9);
    add<SaveSystem>("Save");
    engine::Text& full = add<engine::Text>("Full");
    engine::Text& next = add<engine::Text>("Next");
    engine::Text& number = add<engine::Text>("Number");
    engine::Text& nextNumber = add<engine::Text>("NextNumber");
    LevelTextUI& ui = add<LevelTextUI>("Texts");
    ui.currentLevelTexts = {engine::Ref<engine::Text>(full)};
    ui.nextLevelTexts = {engine::Ref<engine::Text>(next)};
    ui.currentLevelNumberOnlyTexts = {engine::Ref<engine::Text>(number)};
    ui.nextLevelNumberOnlyTexts = {engine::Ref<engine::Text>(nextNumber)};
    start();
    EXPECT_EQ(full.text, "Level 9");
    EXPECT_EQ(next.text, "Level 10");
    EXPECT_EQ(number.text, "9");
    EXPECT_EQ(nextNumber.text, "10");
}

// Wires a ProgressBar to a slider and to the marker image of the next level. build() also runs one
// frame, so the timings in the tests count from a bar that is already running.
struct Bar : FrameworkFixture {
    engine::Slider* slider = nullptr;
    engine::Image* marker = nullptr;
    ProgressBar* bar = nullptr;
    void build(int goalCount) {
        slider = &add<engine::Slider>("Slider");
        marker = &add<engine::Image>("NextLevel");
        bar = &add<ProgressBar>("Bar");
        bar->goalCount = goalCount;
        bar->slider = engine::Ref<engine::Slider>(slider);
        bar->nextLevelBgImage = engine::Ref<engine::Image>(marker);
        // The green part, 0.8, is the value that the completion test looks for on the marker.
        bar->barForegroundColor = {0.2f, 0.8f, 0.3f, 1};
        start();
        run(kFrame);  // its first frame
    }
};

// One item of four makes the target 1 / 4 = 0.25. The slider climbs 0.625 a second and so needs
// 0.4 seconds: after 0.38 it is at about 0.24, and after 0.42 it has arrived.
TEST_F(Bar, TheSliderClimbsToTheTargetAndNeverMovesDown) {
    build(4);
    bar->IncrementProgress(1);
    EXPECT_FLOAT_EQ(bar->target(), 0.25f);
    run(0.38f);
    EXPECT_LT(slider->value(), 0.25f);
    run(0.04f);
    EXPECT_GE(slider->value(), 0.25f);
    // The climb goes in whole frame steps, so the slider may pass the target by up to one step,
    // 0.625 / 60 or about 0.01.
    EXPECT_LT(slider->value(), 0.25f + 0.625f / 60 + 1e-6f);
    run(0.5f);
    // 0.1 lies below the value already shown, so the slider must hold its place instead of sinking
    // towards it.
    bar->SetProgress(0.1f);
    const float held = slider->value();
    run(0.5f);
    EXPECT_EQ(slider->value(), held);
}

// The notification alone colours the marker: no progress was added, so the slider has not reached
// its end.
TEST_F(Bar, CompletionColoursTheNextLevelMarker) {
    build(1);
    hub->LevelCompleted(LevelType::LevelType_3);
    EXPECT_EQ(marker->color.g, 0.8f);
}

// Both fields are divisors: progress is divided by goalCount, and the level by
// levelCountToChangeColor. A value below 1 is refused when the field is set, so the code that
// divides can rely on at least 1.
TEST(FrameworkFields, CountsThatDivideAreRefusedAtLoad) {
    engine::ComponentRegistry registry;
    registerFrameworkTypes(registry);
    engine::Platform platform;
    engine::Scene scene(platform);
    engine::NoReferences none;
    struct Case {
        const char* type;
        const char* field;
        // The data holds numbers as doubles, but the message must print them as whole numbers: 0
        // and -2, without decimals.
        double value;
        const char* message;
    } cases[] = {
        {"ProgressBar", "goalCount", 0, "must be at least 1 (the items that fill the bar), got 0"},
        {"BackgroundColorChange", "levelCountToChangeColor", 0,
         "must be at least 1 (levels per colour), got 0"},
        {"BackgroundColorChange", "levelCountToChangeColor", -2,
         "must be at least 1 (levels per colour), got -2"},
    };
    for (const Case& c : cases) {
        const auto* type = registry.component(c.type);
        engine::Component& component = type->createComponent(scene.createEntity("e"));
        const engine::Status set =
            (*type->field(c.field))(component, engine::DataValue::number(c.value), none);
        EXPECT_FALSE(set);
        EXPECT_EQ(set.message(), c.message);
    }
}

}  // namespace
}  // namespace venue::testing
