// Content edits while the game plays: the window (SDL's offscreen video driver standing in for a
// display) reloads a saved change between frames, keeps the saves and the player's place, and
// shows a change that does not load over the last good scene until a later change fixes it.
#include "apps/venue/live_reload.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "apps/venue/game_session.h"
#include "apps/venue/offscreen_view.h"
#include "apps/venue/window_runner.h"
#include "core/game_config.h"
#include "core/game_config_behaviour.h"
#include "core/game_manager.h"
#include "engine/core/entity.h"
#include "tests/game/game_fixture.h"
#include "tests/support/key_event.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An editor's save: the text with `from` replaced, one second newer than before, so that the
// change shows however coarse the file system's clock.
void edit(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = readFile(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << path;
    text.replace(at, from.size(), to);
    const fs::file_time_type before = fs::last_write_time(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    fs::last_write_time(path, before + std::chrono::seconds(1));
}

// The saves of a data directory: every file but the log, the progress record (written as a
// scene load writes it) and the navigation mesh cache.
std::map<std::string, std::string> saves(const fs::path& dataDir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dataDir)) {
        const std::string name = fs::relative(e.path(), dataDir).string();
        if (!e.is_regular_file() || name == "venue.log" || name == "progress.json" ||
            name.rfind("navmesh", 0) == 0)
            continue;
        out[name] = readFile(e.path());
    }
    return out;
}

float playerSpeed(venue::GameSession& s) {
    return venue::GameConfigBehaviour::Instance(s.scene())->cfg->playerSpeed;
}

venue::GameManager& gameManager(venue::GameSession& s) {
    return *s.scene().find("GameManager")->getComponent<venue::GameManager>();
}

struct LiveReloadTest : ::testing::Test {
    venue::testing::TempDir dir;
    fs::path content, data;
    std::unique_ptr<venue::GameSession> session;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        content = fs::path(dir.str()) / "content";
        data = fs::path(dir.str()) / "data";
        fs::copy(VENUE_CONTENT_DIR, content, fs::copy_options::recursive);
        std::string error;
        auto sessionOpened = venue::GameSession::open(
            {data.string(), content.string(), (content / "scenes/venue.json").string(), 3});
        error = sessionOpened.message();
        session = std::move(sessionOpened).valueOr(nullptr);
        ASSERT_TRUE(session) << error;
    }
    fs::path config() const { return content / "assets/game_config.json"; }
    fs::path venueScene() const { return content / "scenes/venue.json"; }
};

using venue::testing::keyEvent;

// Looks go by the clock it is given, so "within a second" is counted, not waited for.
TEST_F(LiveReloadTest, ASavedChangeIsReloadedAtTheNextLookAQuarterSecondApart) {
    venue::LiveReload reload(*session);
    session->scene().start();
    EXPECT_FALSE(reload.poll(100.0));  // the first call looks: nothing has changed
    edit(config(), "\"playerSpeed\": 0.06", "\"playerSpeed\": 0.09");
    EXPECT_FALSE(reload.poll(100.2));  // too soon to look again
    EXPECT_EQ(reload.looks(), 1);
    EXPECT_TRUE(reload.poll(100.25));
    EXPECT_EQ(reload.reloads(), 1);
    EXPECT_FLOAT_EQ(playerSpeed(*session), 0.09f);
    EXPECT_FALSE(reload.poll(100.5));  // looked, nothing new
    EXPECT_EQ(reload.looks(), 3);
}

// The window plays on through a good change, a broken one and its fix, one step a pass of its
// loop; the run ends when the steps are done (the frame limit is only a backstop).
TEST_F(LiveReloadTest, TheWindowReloadsAGoodChangeAndShowsABadOneOverTheLastGoodScene) {
    venue::LiveReload reload(*session, {0});  // looks at every pass
    venue::WindowRunner::Options options;
    options.frames = 6000;
    options.liveReload = &reload;

    int step = 0;
    long brokenAt = 0;
    engine::Vec3 place;
    std::map<std::string, std::string> savedBefore;
    const engine::Scene* before = nullptr;
    const engine::Scene* reloaded = nullptr;
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    options.beforeEvents = [&](long) {
        venue::GameSession& s = *session;
        engine::Entity& player = *s.scene().find("Player");
        const long frame = s.scene().frameCount();
        if (step == 0) {  // walk away from where the scene puts the player
            push(keyEvent(SDL_KEYDOWN, SDLK_w));
            ++step;
        } else if (step == 1 && frame >= 20) {
            push(keyEvent(SDL_KEYUP, SDLK_w));
            ++step;
        } else if (step == 2 && frame >= 30) {  // standing: a good change to an asset file
            gameManager(s).AddMoney();          // saved at once, as a collected piece is
            place = player.position();
            savedBefore = saves(data);
            before = &s.scene();
            edit(config(), "\"playerSpeed\": 0.06", "\"playerSpeed\": 0.09");
            ++step;
        } else if (step == 3) {  // looked at in the pass the change was made
            EXPECT_EQ(reload.reloads(), 1);
            EXPECT_TRUE(reload.status().ok()) << reload.status().message();
            EXPECT_NE(&s.scene(), before) << "a new scene plays";
            EXPECT_FLOAT_EQ(playerSpeed(s), 0.09f);
            EXPECT_LT(engine::distance(player.position(), place), 1e-4f)
                << "the player stays where it stood";
            EXPECT_GT(player.position().z, -5.5f) << "away from the scene's start at z -6";
            EXPECT_EQ(saves(data), savedBefore) << "the reload writes no save";
            EXPECT_EQ(gameManager(s).totalMoney, 10) << "the new scene reads the saves";
            reloaded = &s.scene();
            edit(venueScene(), "\"moneyDiffY\": 0.075", "\"moneyDiffY\": \"high\"");
            ++step;
        } else if (step == 4) {
            ASSERT_FALSE(reload.status().ok());
            const std::string& error = reload.status().message();
            EXPECT_NE(error.find("scenes/venue.json"), std::string::npos) << error;
            EXPECT_NE(error.find("entity \"Player\""), std::string::npos) << error;
            EXPECT_NE(error.find("field \"moneyDiffY\""), std::string::npos) << error;
            ASSERT_GE(reload.overlay().lines().size(), 2u);
            EXPECT_EQ(reload.overlay().lines()[1], "content/scenes/venue.json: entity \"Player\"")
                << "the path on screen starts at the content folder";
            EXPECT_EQ(&s.scene(), reloaded) << "the last good scene plays on";
            EXPECT_EQ(reload.reloads(), 1);
            brokenAt = frame;
            ++step;
        } else if (step == 5 && frame >= brokenAt + 5) {  // it went on playing meanwhile
            EXPECT_EQ(&s.scene(), reloaded);
            EXPECT_TRUE(reload.overlay().shown());
            edit(venueScene(), "\"moneyDiffY\": \"high\"", "\"moneyDiffY\": 0.075");
            ++step;
        } else if (step == 6) {
            EXPECT_EQ(reload.reloads(), 2);
            EXPECT_TRUE(reload.status().ok()) << reload.status().message();
            EXPECT_FALSE(reload.overlay().shown());
            EXPECT_NE(&s.scene(), reloaded);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            push(quit);
            ++step;
        }
    };
    std::string error;
    const engine::Result<long> played = venue::WindowRunner::run(*session, options);
    ASSERT_TRUE(played) << played.message();
    EXPECT_EQ(step, 7) << "the run ended before every step was taken";
}

// The failure is drawn across the top of the picture; the rest of the game shows as it was.
TEST_F(LiveReloadTest, TheOverlayDarkensTheTopWithItsTextAndLeavesTheRestAlone) {
    std::string error;
    auto opened = venue::OffscreenView::open(session->platform());
    ASSERT_TRUE(opened) << opened.message();
    std::unique_ptr<venue::OffscreenView> view = std::move(*opened);
    session->scene().start();
    constexpr int kW = 540, kH = 960;
    engine::GlRenderer& renderer = view->renderer();
    const engine::PixelImage plain = renderer.renderImage(session->scene(), kW, kH);

    venue::MessageOverlay overlay(session->platform());
    overlay.show(
        "Not reloaded; the last good scene plays on:\ncontent/scenes/venue.json: "
        "entity \"Player\", field \"moneyDiffY\": expected a number, got a string");
    renderer.renderImage(session->scene(), kW, kH);
    overlay.draw(renderer, kW, kH);
    const engine::PixelImage shown = renderer.readPixels(0, 0, kW, kH);

    auto differs = [&](int x, int y) {
        const engine::Color a = plain.at(x, y), b = shown.at(x, y);
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.05f;
    };
    int light = 0;
    for (int y = 12; y < 100; ++y)
        for (int x = 12; x < kW - 12; ++x)
            if (shown.at(x, y).r > 0.7f && shown.at(x, y).g > 0.7f) ++light;
    EXPECT_GT(light, 500) << "the text, light on the dark panel";
    EXPECT_TRUE(differs(kW / 2, 20));
    EXPECT_LT(shown.at(15, 20).g, 0.2f) << "the panel's dark red";
    for (int y = kH / 3; y < kH; y += 37)
        for (int x = 0; x < kW; x += 41) ASSERT_FALSE(differs(x, y)) << x << "," << y;
}

TEST(MessageOverlay, BreaksLinesAtSpacesAndCutsOnlyWordsLongerThanALine) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"short", {"short"}},
        {"one two three four", {"one two", "three four"}},
        {"a\nb c", {"a", "b c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"abcdefghijkl end", {"abcdefghij", "kl end"}},
        {"abcdefghij", {"abcdefghij"}},
        {"x abcdefghijabcdefghij", {"x", "abcdefghij", "abcdefghij"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(venue::MessageOverlay::wrap(c.text, 10), c.lines) << c.text;
}

}  // namespace
