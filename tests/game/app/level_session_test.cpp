// The level scenes played by the headless runner in process, so that the scene can be looked at
// when the run ends: the win panel's opening at a mid time, the tutorial hand's round.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "apps/venue/game_session.h"
#include "apps/venue/headless_runner.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "tests/game/game_fixture.h"
#include "tests/support/shipped_scene.h"

namespace venue::testing {
namespace {

struct LevelSession : ::testing::Test {
    TempDir dir;
    int runs = 0;

    // A fresh data directory each run: the boot scene then loads level1.
    std::unique_ptr<GameSession> play(double seconds, const std::string& timeline) {
        auto session = testing::openShippedScene(dir.str() + "/" + std::to_string(runs++),
                                                 "levels/boot.json", 0);
        if (!session) return nullptr;
        HeadlessRunner::Options options;
        options.frames = static_cast<long>(seconds * 60 + 0.5);
        engine::Result<Timeline> parsed = Timeline::parse(timeline, "t");
        EXPECT_TRUE(parsed) << parsed.message();
        if (parsed) options.timeline = std::move(*parsed);
        HeadlessRunner::run(*session, std::move(options));
        EXPECT_EQ(session->scene().name(), "level1");
        return session;
    }
};

// The first win panel that is showing.
engine::Entity* shownWinPanel(engine::Scene& scene) {
    for (const char* name : {"WinPanel1", "WinPanel2"})
        if (engine::Entity* e = scene.find(name); e && e->activeInHierarchy()) return e;
    return nullptr;
}

constexpr const char* kCompleted = "0.5 pointer down 540 960\n0.55 pointer up\n1.0 key N\n";

TEST_F(LevelSession, TheWinPanelIsHalfOpenAtItsMidTime) {
    // Completion in the frame of 1 s; the canvas shows 2 s later and opens over 0.5 s.
    auto mid = play(3.27, kCompleted);
    ASSERT_TRUE(mid);
    engine::Entity* panel = shownWinPanel(mid->scene());
    ASSERT_TRUE(panel);
    const std::string n = panel->name().substr(panel->name().size() - 1);
    const engine::Image* background = panel->getComponent<engine::Image>();
    const engine::Entity* star = mid->scene().find("WinStar" + n);
    EXPECT_NEAR(background->color.a, 0.35f, 0.06f);
    EXPECT_NEAR(star->localScale().x, 0.75f, 0.05f);
    EXPECT_NEAR(star->getComponent<engine::Image>()->color.a, 0.45f, 0.08f);
    EXPECT_FALSE(mid->scene().find("NextButton" + n)->activeSelf());
    EXPECT_FALSE(background->raycastTarget);

    auto open = play(3.6, kCompleted);
    ASSERT_TRUE(open);
    panel = shownWinPanel(open->scene());
    ASSERT_TRUE(panel);
    EXPECT_FLOAT_EQ(panel->getComponent<engine::Image>()->color.a, 0.7f);
    EXPECT_TRUE(open->scene()
                    .find("NextButton" + panel->name().substr(panel->name().size() - 1))
                    ->activeSelf());
}

TEST_F(LevelSession, TheTutorialHandReachesItsWaypointsOnTimeAndStartsAgain) {
    // From (-1.5, 1, 2) to (1.5, 1, 2) at 3 units a second, then 1.5 s at rest.
    struct Case {
        double at;
        float minX, maxX;
    } cases[] = {{0.5, -0.15f, 0.1f}, {1.2, 1.35f, 1.5f}, {2.3, 1.35f, 1.5f}, {2.75, -1.5f, -0.5f}};
    for (const Case& c : cases) {
        auto session = play(c.at, "");
        ASSERT_TRUE(session);
        engine::Entity* hand = session->scene().find("TutorialHand");
        ASSERT_TRUE(hand);
        EXPECT_GE(hand->position().x, c.minX) << "at " << c.at;
        EXPECT_LE(hand->position().x, c.maxX) << "at " << c.at;
        EXPECT_FLOAT_EQ(hand->position().y, 1);
        EXPECT_TRUE(hand->getComponent<engine::MeshRenderer>()->enabled());
    }
    // The level's start hides it.
    std::unique_ptr<GameSession> started = play(0.7, "0.5 pointer down 540 960\n0.55 pointer up\n");
    ASSERT_TRUE(started);
    EXPECT_FALSE(started->scene().find("TutorialHand")->activeSelf());
}

}  // namespace
}  // namespace venue::testing
