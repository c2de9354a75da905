// End to end: the framework's level scenes through the venue executable, from the boot scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/json_reader.h"
#include "tests/game/app/venue_run.h"

namespace {

using engine::DataValue;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using venue::testing::RunResult;

// Plays level scenes in the venue executable, headless, and checks the report that each run leaves
// behind. A test scripts its input as timeline text, play() turns that into command-line arguments
// and runs the program, and the static helpers read scene, canvases, haptics and texts out of the
// report. Runs in one test share the data directory, so preferences saved by one are what the next
// boots from, unless the test repoints data.
struct LevelRun : venue::testing::VenueRun {
    std::string boot = std::string(VENUE_CONTENT_DIR) + "/scenes/levels/boot.json";

    // A failed exit is recorded with EXPECT, since gtest's ASSERT macros cannot be used in a
    // function that returns a value. The test therefore carries on with whatever report came back.
    RunResult play(double seconds, const std::string& timeline = "",
                   const std::string& scene = "") {
        std::string args = "--headless --seconds " + std::to_string(seconds) + " --data-dir " +
                           data + " --scene " + (scene.empty() ? boot : scene);
        if (!timeline.empty()) args += " --input " + write("t.timeline", timeline);
        RunResult r = venue(args);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return r;
    }
    // The reference points into the result's report, so the result must outlive it. A report
    // without this section would be a null dereference, not a test failure.
    static const DataValue& framework(const RunResult& r) { return *r.report.find("framework"); }
    static std::vector<std::string> strings(const DataValue& list) {
        std::vector<std::string> out;
        for (const DataValue& v : list.items()) out.push_back(v.asString());
        return out;
    }
    static std::string scene(const RunResult& r) { return framework(r).find("scene")->asString(); }
    static std::vector<std::string> canvases(const RunResult& r) {
        return strings(*framework(r).find("canvases"));
    }
    static std::vector<std::string> haptics(const RunResult& r) {
        return strings(*framework(r).find("haptics"));
    }
    // An entity absent from the report and one with empty text both give "", which is how the
    // tests check that a label is hidden.
    static std::string text(const RunResult& r, const char* entity) {
        const DataValue* t = framework(r).find("texts")->find(entity);
        return t ? t->asString() : "";
    }
    void store(const std::string& prefs) { write("data/preferences.txt", prefs); }
};

// Press and release the screen's centre.
std::string tap(double at, int y = 960) {
    // Each line ends in a newline so that taps can be joined: tap(0.5) gives a press at 0.500000
    // and a release at 0.550000.
    return std::to_string(at) + " pointer down 540 " + std::to_string(y) + "\n" +
           std::to_string(at + 0.05) + " pointer up\n";
}

TEST_F(LevelRun, BootLoadsTheLevelTheStoredCounterNames) {
    RunResult first = play(0.5);
    EXPECT_EQ(scene(first), "level1");
    EXPECT_EQ(text(first, "LevelLabel"), "Level 1");
    EXPECT_EQ(number(framework(first), {"targetFrameRate"}), 300);
    EXPECT_THAT(canvases(first), ElementsAre("InputCanvas", "StartCanvas", "InGameCanvas"));

    std::filesystem::create_directories(data);
    // Counter 4 comes round to level1 again, while the label keeps showing the counter itself,
    // "Level 4".
    for (const auto& [level, name] :
         std::vector<std::pair<int, std::string>>{{2, "level2"}, {3, "level3"}, {4, "level1"}}) {
        store("venue-preferences 1\nCURRENT_LEVEL\t" + std::to_string(level) + "\n");
        RunResult r = play(0.2);
        EXPECT_EQ(scene(r), name) << "level " << level;
        EXPECT_EQ(text(r, "LevelLabel"), "Level " + std::to_string(level));
    }
}

TEST_F(LevelRun, APressBeforeTheInputDelayIsIgnoredAndTheNextStartsTheLevelOnce) {
    RunResult early = play(0.3, tap(0.05));
    EXPECT_THAT(canvases(early), ElementsAre("InputCanvas", "StartCanvas", "InGameCanvas"));
    EXPECT_EQ(text(early, "TapToStart"), "Tap to start");

    // The first tap falls within the input delay, the second starts the level, and the third must
    // change nothing.
    RunResult started = play(1, tap(0.05) + tap(0.5) + tap(0.7));
    EXPECT_THAT(canvases(started), ElementsAre("InputCanvas", "InGameCanvas"));
    EXPECT_EQ(text(started, "TapToStart"), "") << "hidden on the level's start";
}

TEST_F(LevelRun, KeyNCompletesTheLevelWithParticlesCanvasAndHapticOnTheirDelays) {
    const std::string timeline = tap(0.5) + "1.0 key N\n";
    // This run ends 0.9 s after the key: the counters have already advanced, but the haptic and
    // win canvas are still to come.
    RunResult beforeParticles = play(1.9, timeline);
    EXPECT_THAT(canvases(beforeParticles), ElementsAre("InputCanvas", "InGameCanvas"));
    EXPECT_EQ(number(beforeParticles.report, {"prefs", "CURRENT_LEVEL"}), 2);
    EXPECT_EQ(number(beforeParticles.report, {"prefs", "GAME_TYPE_0"}), 2);
    EXPECT_EQ(text(beforeParticles, "NextLevelHint"), "") << "hidden on completion";
    EXPECT_THAT(haptics(beforeParticles), IsEmpty());

    RunResult shown = play(3.1, timeline);
    const std::vector<std::string> shownCanvases = canvases(shown);
    // Stops here on a wrong count, because the lines below index both elements.
    ASSERT_EQ(shownCanvases.size(), 2u);
    EXPECT_EQ(shownCanvases[0], "InputCanvas");
    EXPECT_THAT(shownCanvases[1], ::testing::StartsWith("WinCanvas"));
    EXPECT_THAT(haptics(shown), ElementsAre("success"));
}

TEST_F(LevelRun, NextLoadsTheAdvancedLevelOnceItsButtonShows) {
    // Next: after the win panel's 0.5 s opening, its button loads the advanced level.
    RunResult next = play(4.2, tap(0.5) + "1.0 key N\n" + tap(3.7, 560));
    EXPECT_EQ(scene(next), "level2");
    EXPECT_EQ(text(next, "LevelLabel"), "Level 2");
    EXPECT_THAT(canvases(next), ElementsAre("InputCanvas", "InGameCanvas"))
        << "no start canvas after a load within the run";

    // Too early: the button is hidden until the panel's fade ends.
    data = dir.str() + "/early";
    // The run above left the counter at 2, so a fresh directory is needed for level1 to boot. This
    // tap comes 0.2 s into the opening that starts at 3.0 s; the earlier one, at 3.7 s, came after
    // its end at 3.5 s.
    RunResult early = play(4.2, tap(0.5) + "1.0 key N\n" + tap(3.2, 560));
    EXPECT_EQ(scene(early), "level1");
}

TEST_F(LevelRun, ReplayReloadsTheSameSceneWithTheAdvancedCounter) {
    RunResult replay = play(4.2, tap(0.5) + "1.0 key N\n" + tap(3.7, 340));
    // The counter is already 2, which would boot level2, so staying on level1 shows that replay
    // goes by the current scene.
    EXPECT_EQ(scene(replay), "level1");
    EXPECT_EQ(text(replay, "LevelLabel"), "Level 2");
    EXPECT_THAT(canvases(replay), ElementsAre("InputCanvas", "InGameCanvas"));
}

// The quit step runs at the end of every headless run: the reset switch erases the four level
// keys then, before the report is written, and the start canvas is due again next run.
TEST_F(LevelRun, TheResetAtQuitClearsTheLevelKeysAndSaysSo) {
    const std::string scene = write("reset.json", R"({"scene": "reset", "entities": [
        {"name": "GameFlowActions", "components": [{"type": "GameFlowActions"}]},
        {"name": "SaveSystem", "components": [{"type": "SaveSystem", "fields": {"resetSaveFile": true}}]},
        {"name": "Dev", "components": [{"type": "TestControlBehaviour"}]},
        {"name": "Manager", "components": [{"type": "LevelManager"}]}]})");
    RunResult r = play(0.5, "0.1 key N\n", scene);
    for (const char* key : {"CURRENT_LEVEL", "GAME_TYPE_0", "GAME_TYPE_1", "GAME_TYPE_2"})
        EXPECT_EQ(number(r.report, {"prefs", key}), 0) << key;
    const engine::Result<std::string> log = engine::JsonReader::readFile(data + "/venue.log");
    ASSERT_TRUE(log) << log.message();
    EXPECT_THAT(*log, ::testing::HasSubstr("Reset save file successful!"));
}

}  // namespace
