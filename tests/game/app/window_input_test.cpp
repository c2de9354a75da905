// The window shell, with SDL's offscreen video driver standing in for a display: synthetic SDL
// events move the character as a player's would, and what was recorded replays headless to the
// same game.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "apps/venue/game_session.h"
#include "apps/venue/headless_runner.h"
#include "apps/venue/report.h"
#include "apps/venue/timeline.h"
#include "apps/venue/window_runner.h"
#include "engine/core/entity.h"
#include "engine/scene/json_writer.h"
#include "tests/game/game_fixture.h"
#include "tests/support/key_event.h"
#include "tests/support/shipped_scene.h"

namespace {

constexpr long kFrames = 45;

struct WindowInput : ::testing::Test {
    venue::testing::TempDir dir;

    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    std::unique_ptr<venue::GameSession> open(const std::string& data) {
        return venue::testing::openShippedScene(data, "venue.json", 7);
    }
    static engine::Vec3 playerPosition(venue::GameSession& s) {
        return s.scene().find("Player")->position();
    }
    // Plays kFrames in the window, calling `feed` with the frames played so far before each
    // presented frame's events. Input goes by the game's frames, not by the pictures presented:
    // on a busy machine one picture may stand for many frames of play, or many pictures for one.
    engine::Vec3 play(venue::GameSession& s, std::function<void(long)> feed,
                      const std::string& record = "") {
        venue::WindowRunner::Options options;
        options.frames = kFrames;
        options.recordPath = record;
        options.beforeEvents = [&s, feed = std::move(feed)](long) { feed(s.scene().frameCount()); };
        std::string error;
        const engine::Result<long> played = venue::WindowRunner::run(s, options);
        EXPECT_EQ(played.valueOr(-1), kFrames) << played.message();
        EXPECT_EQ(s.scene().frameCount(), kFrames);
        return playerPosition(s);
    }
};

using venue::testing::keyEvent;

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    return e;
}

TEST_F(WindowInput, HeldKeysAndAMouseDragWalkTheCharacter) {
    struct Case {
        const char* what;
        std::function<void(long)> feed;
        engine::Vec3 direction;  // where the character should have gone
    };
    const Case cases[] = {
        {"W held",
         [](long f) {
             if (f == 0) {
                 SDL_Event e = keyEvent(SDL_KEYDOWN, SDLK_w);
                 SDL_PushEvent(&e);
             }
         },
         {0, 0, 1}},
        {"Left arrow held",
         [](long f) {
             if (f == 0) {
                 SDL_Event e = keyEvent(SDL_KEYDOWN, SDLK_LEFT);
                 SDL_PushEvent(&e);
             }
         },
         {-1, 0, 0}},
        // Press in the lower part of the window and drag to the right: the stick follows.
        {"mouse drag",
         [](long f) {
             // The drag comes well after the press, as a hand's would.
             SDL_Event e =
                 f == 0 ? mouse(SDL_MOUSEBUTTONDOWN, 270, 800) : mouse(SDL_MOUSEMOTION, 420, 800);
             if (f == 0 || f >= 5) SDL_PushEvent(&e);
         },
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        auto session = open(dir.str() + "/" + c.what);
        ASSERT_TRUE(session);
        const engine::Vec3 start = playerPosition(*session);
        const engine::Vec3 moved = play(*session, c.feed) - start;
        EXPECT_GT(engine::dot(moved, c.direction), 0.5f) << c.what;
        EXPECT_LT(std::abs(engine::dot(moved, engine::Vec3{c.direction.z, 0, c.direction.x})), 0.1f)
            << c.what;
    }
}

// A windowed session is recorded and then replayed headless: the same frames, seed and input
// give the same report, to the last digit.
TEST_F(WindowInput, ARecordingReplaysHeadlessToTheSameReport) {
    const std::string record = dir.str() + "/session.timeline";
    auto live = open(dir.str() + "/live");
    ASSERT_TRUE(live);
    // Space is a quick press, let go before the game has played a frame with it.
    int sent = 0;
    play(
        *live,
        [&](long played) {
            if (sent == 0) {
                SDL_Event w = keyEvent(SDL_KEYDOWN, SDLK_w);
                SDL_PushEvent(&w);
                ++sent;
            } else if (sent == 1 && played >= 10) {
                SDL_Event down = keyEvent(SDL_KEYDOWN, SDLK_SPACE),
                          up = keyEvent(SDL_KEYUP, SDLK_SPACE);
                SDL_PushEvent(&down);
                SDL_PushEvent(&up);
                ++sent;
            } else if (sent == 2 && played >= 30) {
                SDL_Event d = keyEvent(SDL_KEYDOWN, SDLK_d);
                SDL_PushEvent(&d);
                ++sent;
            }
        },
        record);
    auto report = [](venue::GameSession& s) {
        const long frames = s.scene().frameCount();
        return engine::toJson(venue::buildReport(s, frames, frames / 60.0), true);
    };
    const std::string played = report(*live);
    live.reset();  // one game at a time: the game's singletons are the process's

    engine::Result<venue::Timeline> timeline = venue::Timeline::load(record);
    ASSERT_TRUE(timeline) << timeline.message();
    bool space = false;
    for (const auto& e : timeline->events())
        space |= e.kind == venue::TimelineEvent::Kind::Key && e.key == "Space";
    EXPECT_TRUE(space);

    auto replay = open(dir.str() + "/replay");
    ASSERT_TRUE(replay);
    venue::HeadlessRunner::Options options;
    options.frames = kFrames;
    options.timeline = std::move(*timeline);
    venue::HeadlessRunner::run(*replay, std::move(options));

    EXPECT_EQ(report(*replay), played);
}

// The window draws a picture only when there is a new frame to show (or it was exposed), and
// waits for the next frame in between rather than drawing the same one again.
TEST_F(WindowInput, EachPicturePresentedShowsAFrameNotShownBefore) {
    auto session = open(dir.str() + "/data");
    ASSERT_TRUE(session);
    std::vector<long> shown;
    venue::WindowRunner::Options options;
    options.frames = 20;
    options.presented = [&](long frames) { shown.push_back(frames); };
    std::string error;
    const engine::Result<long> played = venue::WindowRunner::run(*session, options);
    ASSERT_EQ(played.valueOr(-1), 20) << played.message();
    ASSERT_FALSE(shown.empty());
    long again = 0;
    for (size_t i = 1; i < shown.size(); ++i) again += shown[i] == shown[i - 1];
    EXPECT_LE(again, 1) << "pictures " << shown.size() << " for 20 frames";  // one exposure
}

// The first picture comes before the sound device: it opens right after that picture, and the
// music the scene started at once is heard from then on.
TEST_F(WindowInput, TheFirstPictureIsPresentedBeforeTheSoundDeviceOpens) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto session = open(dir.str() + "/data");
    ASSERT_TRUE(session);
    std::vector<bool> heard;
    venue::WindowRunner::Options options;
    options.frames = 10;
    options.presented = [&](long) { heard.push_back(session->platform().audio.hasOutput()); };
    const engine::Result<long> played = venue::WindowRunner::run(*session, options);
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(played.valueOr(-1), 10) << played.message();
    ASSERT_GE(heard.size(), 2u);
    EXPECT_FALSE(heard[0]);
    EXPECT_TRUE(heard[1]);
    EXPECT_TRUE(session->platform().audio.musicPlaying());
}

// Both runners end a run by the same rule: with the progression already complete (its record
// says so), the bot plays on for a second and the run ends there, long before the frames asked
// for, having played exactly as many frames in the window as headless.
TEST_F(WindowInput, TheBotEndsEitherRunASecondAfterTheProgressionIsComplete) {
    constexpr long kAskedFor = 600;
    struct Case {
        const char* runner;
        std::function<long(venue::GameSession&)> play;
    };
    const Case cases[] = {
        {"headless",
         [](venue::GameSession& s) {
             venue::HeadlessRunner::Options options;
             options.frames = kAskedFor;
             options.autoplay = true;
             return venue::HeadlessRunner::run(s, std::move(options));
         }},
        {"window",
         [](venue::GameSession& s) {
             venue::WindowRunner::Options options;
             options.frames = kAskedFor;
             options.autoplay = true;
             std::string error;
             const engine::Result<long> played = venue::WindowRunner::run(s, options);
             EXPECT_TRUE(played) << played.message();
             return played.valueOr(-1);
         }},
    };
    for (const Case& c : cases) {
        const std::string data = dir.str() + "/" + c.runner;
        std::filesystem::create_directories(data);
        std::ofstream(data + "/progress.json")
            << R"({"playedSeconds": 100, "weddings": 10, "milestones": {"complete": 100}})";
        auto session = open(data);
        ASSERT_TRUE(session);
        // Found complete after the first frame, over once a second of play has followed.
        EXPECT_EQ(c.play(*session), 61) << c.runner;
    }
}

TEST_F(WindowInput, NoDisplayIsSaidPlainly) {
    unsetenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland)) GTEST_SKIP() << "a display is present";
    auto session = open(dir.str() + "/data");
    ASSERT_TRUE(session);
    std::string error;
    const engine::Result<long> played = venue::WindowRunner::run(*session, {});
    EXPECT_FALSE(played);
    EXPECT_NE(played.message().find("no display"), std::string::npos) << played.message();
}

}  // namespace
