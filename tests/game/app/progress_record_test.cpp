// The progress record on disk: what a start reads back, and what it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "apps/venue/progress_tracker.h"
#include "engine/core/log.h"
#include "engine/storage/data_directory.h"
#include "tests/game/game_fixture.h"
#include "tests/support/fifo.h"

namespace venue::testing {
namespace {

struct ProgressRecord : ::testing::Test {
    TempDir dir;
    engine::Log log;
    std::string path = dir.str() + "/progress.json";

    ProgressRecord() { log.setCapture(true); }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir.str() + "/" + name, std::ios::binary) << text;
    }
    int warnings() const {
        int n = 0;
        for (const engine::Log::Line& line : log.lines())
            if (line.level == engine::Log::Level::Warning) ++n;
        return n;
    }
};

constexpr const char* kWhole =
    R"({"playedSeconds": 50, "weddings": 2, "milestones": {"firstWedding": 40}})";

TEST_F(ProgressRecord, AWholeRecordIsReadBack) {
    write("progress.json", kWhole);
    ProgressTracker progress;
    progress.open(dir.str(), log);
    EXPECT_EQ(progress.weddings(), 2);
    EXPECT_EQ(progress.playedSeconds(), 50);
    EXPECT_EQ(progress.milestone("firstWedding"), 40);
    EXPECT_EQ(warnings(), 0);
}

// A record that no run can have written is set aside and counting starts afresh.
TEST_F(ProgressRecord, ImpossibleRecordsAreSetAsideWithTheirReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"playedSeconds": 50, "weddings": 2, "milestones": {"firstWmdding": 40}})",
         "unknown milestone \"firstWmdding\""},
        {R"({"playedSeconds": 50, "weddings": 1e300, "milestones": {}})", "not a progress record"},
        {R"({"playedSeconds": -1, "weddings": 0, "milestones": {}})", "not a progress record"},
        {"", "progress.json: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write("progress.json", c.text);
        log.clearCaptured();
        ProgressTracker progress;
        progress.open(dir.str(), log);
        EXPECT_TRUE(log.contains(c.reason));
        EXPECT_TRUE(log.contains("progress is counted afresh"));
        EXPECT_TRUE(engine::fileExists(path + ".damaged"));
        EXPECT_FALSE(engine::fileExists(path));
        EXPECT_EQ(progress.milestone("firstWedding"), -1);
        EXPECT_EQ(progress.weddings(), 0);
    }
}

// A save cut short leaves its temporary file: whole, it is the record; torn (the very first
// save, killed), it is dropped without a word and nothing is set aside.
TEST_F(ProgressRecord, ATemporaryFileIsTheRecordOnlyWhenWhole) {
    write("progress.json.tmp", kWhole);
    ProgressTracker restored;
    restored.open(dir.str(), log);
    EXPECT_EQ(restored.weddings(), 2);
    EXPECT_TRUE(engine::fileExists(path));

    std::remove(path.c_str());
    for (const char* torn : {"", R"({"playedSeconds": 50, "wed)"}) {
        SCOPED_TRACE(torn);
        write("progress.json.tmp", torn);
        ProgressTracker fresh;
        fresh.open(dir.str(), log);
        EXPECT_EQ(fresh.weddings(), 0);
        EXPECT_FALSE(engine::fileExists(path + ".tmp"));
        EXPECT_FALSE(engine::fileExists(path));
        EXPECT_FALSE(engine::fileExists(path + ".damaged"));
    }
    EXPECT_EQ(warnings(), 0);
}

// A directory or a FIFO where the record belongs is named once, never waited on, and a
// directory is never written over.
TEST_F(ProgressRecord, SomethingElseInTheRecordsPlaceIsWarnedAboutOnce) {
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    write("progress.json/inside", "keep");
    {
        ProgressTracker progress;
        progress.open(dir.str(), log);
        progress.save();
        progress.save();
    }
    EXPECT_EQ(warnings(), 1);
    EXPECT_TRUE(log.contains(path + " is a directory"));
    EXPECT_TRUE(engine::directoryExists(path));
    EXPECT_TRUE(engine::fileExists(path + "/inside"));

    std::filesystem::remove_all(path);
    ASSERT_TRUE(engine::testing::makeFifo(path));
    log.clearCaptured();
    EXPECT_TRUE(engine::testing::returnsWithoutBlocking(path, [&] {
        ProgressTracker progress;
        progress.open(dir.str(), log);
    }));
    EXPECT_EQ(warnings(), 1);
    EXPECT_TRUE(log.contains(path + " is a FIFO"));
}

}  // namespace
}  // namespace venue::testing
