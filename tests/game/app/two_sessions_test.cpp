// Game sessions played one after another in one process, each from a fresh data directory with
// the same seed and input, give the report of the executable started afresh: nothing a session
// leaves behind in the process (an instance, a counter, a cache) reaches the next one, and a
// session still open does not disturb the one that plays.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "apps/venue/game_session.h"
#include "apps/venue/headless_runner.h"
#include "apps/venue/report.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/json_writer.h"
#include "tests/game/app/venue_run.h"

namespace venue::testing {
namespace {

struct SessionRun {
    const char* name;
    const char* scene;     // under content/scenes
    const char* timeline;  // under content/demo; empty: none
    double seconds;
    bool autoplay = false;

    std::string args() const {
        const std::string content = VENUE_CONTENT_DIR;
        return std::string("--headless --seed 7 --seconds ") + std::to_string(seconds) +
               " --scene " + content + "/scenes/" + scene +
               (*timeline ? " --input " + content + "/demo/" + timeline : "") +
               (autoplay ? " --autoplay" : "");
    }
};

void PrintTo(const SessionRun& run, std::ostream* out) {
    *out << run.args();
}

struct TwoSessions : VenueRun, ::testing::WithParamInterface<SessionRun> {
    int sessions = 0;

    std::string freshDataDir() { return dir.str() + "/" + std::to_string(sessions++); }

    // One whole session as the executable plays it headless, down to its report; `keep`, when
    // given, receives the session so that it stays open.
    std::string play(const SessionRun& run, std::unique_ptr<GameSession>* keep = nullptr) {
        const std::string content = VENUE_CONTENT_DIR;
        std::string error;
        std::unique_ptr<GameSession> session = GameSession::open(
            {freshDataDir(), content, content + "/scenes/" + run.scene, 7}, error);
        EXPECT_TRUE(session) << error;
        if (!session) return "";
        HeadlessRunner::Options options;
        options.frames = std::lround(run.seconds * 60);
        options.autoplay = run.autoplay;
        if (*run.timeline) {
            engine::Result<Timeline> timeline = Timeline::load(content + "/demo/" + run.timeline);
            EXPECT_TRUE(timeline) << timeline.message();
            if (timeline) options.timeline = std::move(*timeline);
        }
        const long frames = HeadlessRunner::run(*session, std::move(options));
        // Through text and back, as the executable's report is read.
        const engine::Result<engine::DataValue> report =
            engine::JsonReader::parse(engine::toJson(buildReport(*session, frames, frames / 60.0)));
        EXPECT_TRUE(report) << report.message();
        if (keep) *keep = std::move(session);
        return report ? engine::toJson(*report) : "";
    }
};

TEST_P(TwoSessions, EachSessionInOneProcessPlaysAsAFreshProcess) {
    const RunResult fresh = venue(GetParam().args() + " --data-dir " + freshDataDir());
    ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
    const std::string expected = engine::toJson(fresh.report);
    EXPECT_EQ(play(GetParam()), expected) << "first session";
    std::unique_ptr<GameSession> open;
    EXPECT_EQ(play(GetParam(), &open), expected) << "second session";
    EXPECT_EQ(play(GetParam()), expected) << "third session, the second still open";
}

INSTANTIATE_TEST_SUITE_P(
    Venue, TwoSessions,
    ::testing::Values(SessionRun{"FirstSteps", "venue.json", "first_steps.timeline", 20},
                      SessionRun{"FirstWedding", "venue.json", "first_wedding.timeline", 30},
                      SessionRun{"Autoplay", "venue.json", "", 75, true},
                      SessionRun{"Followers", "venue_followers.json", "", 30, true},
                      SessionRun{"Levels", "levels/boot.json", "", 5}),
    [](const ::testing::TestParamInfo<SessionRun>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace venue::testing
