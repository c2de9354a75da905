// A fresh start (the inspector's "reset saves"): the saves of a played run are erased and the
// scene starts again as on a first run, whatever the scene playing was saving.
#include <gtest/gtest.h>

#include <string>

#include "apps/venue/frame_step.h"
#include "apps/venue/game_session.h"
#include "apps/venue/report.h"
#include "apps/venue/saved_records.h"
#include "apps/venue/timeline.h"
#include "engine/scene/json_writer.h"
#include "tests/game/game_fixture.h"
#include "tests/support/shipped_scene.h"

namespace {

constexpr double kFps = 60;

std::unique_ptr<venue::GameSession> open(const std::string& data) {
    return venue::testing::openShippedScene(data, "venue.json", 7);
}

// What a run keeps and shows of its progress, as the report has it.
std::string saved(venue::GameSession& s) {
    const engine::DataValue report = venue::buildReport(s, 0, 0);
    std::string out;
    for (const char* part : {"money", "player", "unlockables", "prefs", "progress"})
        out += std::string(part) + ": " + engine::toJson(*report.find(part)) + "\n";
    return out;
}

TEST(FreshStart, ErasesThePlayedRunsSavesAndStartsAsAFirstRun) {
    venue::testing::TempDir dir;
    // A first run's state after its first frame.
    auto first = open(dir.str() + "/first");
    ASSERT_TRUE(first);
    venue::FrameStep firstStep(*first, {});
    firstStep.start();
    firstStep.run();
    const std::string firstRun = saved(*first);

    // A run that has collected and paid: records and keys of its own.
    auto played = open(dir.str() + "/played");
    ASSERT_TRUE(played);
    engine::Result<venue::Timeline> timeline =
        venue::Timeline::load(std::string(VENUE_CONTENT_DIR) + "/demo/first_steps.timeline");
    ASSERT_TRUE(timeline.ok()) << timeline.message();
    venue::FrameStep::Options options;
    options.fps = kFps;
    options.timeline = std::move(*timeline);
    venue::FrameStep step(*played, std::move(options));
    step.start();
    for (int i = 0; i < 12 * kFps; ++i) step.run();
    const std::string dataPath = played->platform().dataPath;
    ASSERT_NE(saved(*played), firstRun) << "the demo should have changed the saves";
    ASSERT_GE(venue::SavedRecords::files(dataPath).size(), 2u);

    ASSERT_TRUE(played->requestFreshStart());
    step.run();
    EXPECT_EQ(saved(*played), firstRun);
    EXPECT_EQ(venue::SavedRecords::files(dataPath),
              venue::SavedRecords::files(first->platform().dataPath));
}

}  // namespace
