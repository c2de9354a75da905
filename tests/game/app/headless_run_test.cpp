// End to end: the venue executable on the first scene, through its command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/json_writer.h"
#include "engine/storage/data_directory.h"
#include "tests/game/app/venue_run.h"
#include "tests/support/fifo.h"

using engine::DataValue;

namespace {

using HeadlessRun = venue::testing::VenueRun;
using venue::testing::RunResult;

using venue::testing::kPileThenSpot;

TEST_F(HeadlessRun, CollectsPaysAndRestoresOnTheNextRun) {
    const std::string timeline = write("walk.timeline", kPileThenSpot);
    RunResult first = venue("--headless --seconds 8 --data-dir " + data + " --input " + timeline);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(number(first.report, {"frames"}), 480);
    const double tablePrice = number(spot(first.report, 0), {"priceTemp"});
    const double untouched = number(spot(first.report, 1), {"priceTemp"});
    EXPECT_EQ(number(first.report, {"money", "total"}), 240 - tablePrice);
    EXPECT_EQ(number(first.report, {"money", "carried"}), 24 - tablePrice / 10);
    EXPECT_EQ(number(spot(first.report, 0), {"price"}), 0);
    EXPECT_TRUE(spot(first.report, 0).find("unlocked")->asBool());
    EXPECT_EQ(number(spot(first.report, 1), {"price"}), untouched);
    EXPECT_EQ(number(first.report, {"prefs", "moneyCountInTutorialStack"}), 6);
    const auto& pos = first.report.find("player")->find("position")->items();

    RunResult second = venue("--headless --seconds 0.5 --data-dir " + data);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(number(second.report, {"money", "total"}), 240 - tablePrice);
    // Rebuilt, one piece per 10.
    EXPECT_EQ(number(second.report, {"money", "carried"}), 24 - tablePrice / 10);
    EXPECT_EQ(number(second.report, {"player", "capacity"}), 5);
    const auto& pos2 = second.report.find("player")->find("position")->items();
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(pos2.at(i).asNumber(), pos.at(i).asNumber());
    EXPECT_EQ(number(spot(second.report, 0), {"price"}), 0);
    EXPECT_EQ(number(spot(second.report, 1), {"price"}), untouched);
}

// A narrated run names what was bought as the scene names it and ends with a one-line summary
// rather than the JSON report, which only --report writes.
TEST_F(HeadlessRun, NarrationNamesWhatWasBoughtAndEndsWithASummary) {
    const std::string timeline = write("walk.timeline", kPileThenSpot);
    RunResult r = venue(
        "--headless --seconds 8 --narrate --data-dir " + data + " --input " + timeline, "", false);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("s  bought Table (pay spot 1)\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("s  paid 10 into Table (pay spot 1): "), std::string::npos) << r.output;
    const std::string summary = r.output.substr(r.output.rfind('\n', r.output.size() - 2) + 1);
    EXPECT_EQ(summary.rfind("after 8.00 s: ", 0), 0u) << summary;
    EXPECT_NE(summary.find("$ in hand, 1 of "), std::string::npos) << summary;
    EXPECT_NE(summary.find(" pay spots bought, 0 weddings, 0 assistants hired\n"),
              std::string::npos)
        << summary;
    EXPECT_EQ(r.output.find('{'), std::string::npos) << "no report without --report";
}

// A run that ends while pieces fly to the stack lands them as it quits: the next run finds
// every tutorial piece either in the pile's stored count or in the saved total.
TEST_F(HeadlessRun, EndingWhilePiecesFlyLosesNoMoney) {
    const std::string demo = std::string(VENUE_CONTENT_DIR) + "/demo/first_steps.timeline";
    for (const char* seconds : {"1", "1.5", "2.02"}) {
        SCOPED_TRACE(seconds);
        const std::string at = data + "/" + seconds;
        RunResult r = venue("--headless --seconds " + std::string(seconds) + " --data-dir " + at +
                            " --input " + demo);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const double count = number(r.report, {"prefs", "moneyCountInTutorialStack"});
        EXPECT_LT(count, 30);  // collecting had begun
        EXPECT_EQ(number(r.report, {"money", "total"}) / 10 + count, 30);

        RunResult next = venue("--headless --seconds 0.1 --data-dir " + at);
        ASSERT_EQ(next.exitCode, 0) << next.output;
        EXPECT_EQ(number(next.report, {"money", "total"}) / 10 +
                      number(next.report, {"prefs", "moneyCountInTutorialStack"}),
                  30);
    }
}

TEST_F(HeadlessRun, DamagedPlayerRecordIsSurvivedWithAWarning) {
    ASSERT_EQ(venue("--headless --seconds 0.2 --data-dir " + data + " --input " +
                    write("w", "0 joystick 0 1\n"))
                  .exitCode,
              0);
    const std::string record = data + "/player.pemra";
    ASSERT_TRUE(engine::fileExists(record));
    std::ofstream(record, std::ios::trunc) << "not a record";

    RunResult r = venue("--headless --seconds 0.2 --data-dir " + data);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("warning: " + record), std::string::npos) << r.output;
    EXPECT_TRUE(engine::fileExists(record + ".damaged"));
    EXPECT_EQ(number(r.report, {"money", "total"}), 0);
}

TEST_F(HeadlessRun, BadInputStopsTheRunWithItsLine) {
    struct Case {
        std::string args, message;
    };
    const std::string badTimeline = write("bad.timeline", "0 joystick 0 1\n1 wave\n");
    const std::string scene = write(
        "broken.json",
        R"({"scene": "x", "entities": [{"name": "A", "components": [{"type": "PlayerScript", "fields": {"moneyDiffY": "high"}}]}]})");
    const std::string noConfig = write("no_config.json", R"({"scene": "x", "entities": [
        {"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "GameConfigBehaviour"}]}]})");
    const std::string aFile = write("a_file", "");
    const Case cases[] = {
        {"--headless --seconds 1 --input " + badTimeline, "bad.timeline:2: unknown event \"wave\""},
        {"--headless --seconds nan", "--seconds"},
        {"--headless --seconds 1 --fps nan", "--fps"},
        {"--headless --seconds 1 --input /dev/zero", "/dev/zero: the timeline is larger than"},
        {"--headless --seconds 1 --scene " + noConfig,
         "entity \"GameManager\", component GameConfigBehaviour, field \"cfg\": is not set"},
        {"--headless --seconds -1", "--seconds"},
        {"--headless --seconds abc", "--seconds: abc is not a number"},
        {"--headless --seconds 1 --fps 6x", "--fps: 6x is not a number"},
        {"--headless --seconds 1 --fps 0", "--fps"},
        {"--headless --seconds 1 --bogus", "bogus"},
        {"--headless --seconds 1 --seed 99999999999999999999999",
         "--seed: expected a whole number from 0 to 18446744073709551615, got "
         "\"99999999999999999999999\""},
        {"--headless --seconds 1 --seed 18446744073709551616", "--seed: expected a whole number"},
        {"--headless --seconds 1 --seed -1", "--seed: expected a whole number"},
        {"--headless --seconds 1 --seed 7x", "--seed: expected a whole number"},
        {"--headless", "--seconds"},
        {"--headless --window --seconds 1", "--headless and --window exclude each other"},
        {"--headless --seconds 1 --record " + dir.str() + "/rec.timeline",
         "--record needs the window"},
        {"--seconds 1 --input " + badTimeline, "--input needs --headless"},
        {"--window --seconds 1 --screenshot " + dir.str() + "/s.png",
         "--screenshot needs --headless"},
        {"--headless --seconds 1 --scene " + scene,
         "entity \"A\", component PlayerScript, field \"moneyDiffY\": expected a number, got a "
         "string"},
    };
    for (const Case& c : cases) {
        RunResult r = venue(c.args + " --data-dir " + data);
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
    // The report's and the data's places are checked before the run: the day-long run asked
    // for here must end at once (a run that starts is killed at the limit and fails the case).
    runLimit = 60;
    const Case early[] = {
        {"--report " + dir.str() + "/missing/report.json",
         "there is no directory " + dir.str() + "/missing/"},
        {"--report " + dir.str(), "is a directory"},
        {"--report ''", "--report: the file name is empty"},
        {"--data-dir " + aFile, "not a directory: " + aFile},
        {"--data-dir " + aFile + "/data", "cannot create directory " + aFile + "/data"},
        {"--screenshot " + dir.str() + "/missing/shot.png",
         "--screenshot: there is no directory " + dir.str() + "/missing/"},
        {"--screenshot " + dir.str() + "/shot.png --size 0x10", "--size: expected WIDTHxHEIGHT"},
        {"--screenshot " + dir.str() + "/shot.png --size 640", "--size: expected WIDTHxHEIGHT"},
        {"--screenshot " + dir.str() + "/shot.png --size 64x48x2", "--size: expected WIDTHxHEIGHT"},
        {"--size 64x48", "--size needs --screenshot"},
    };
    for (const Case& c : early) {
        const std::string dataDir = c.args.rfind("--data-dir", 0) == 0 ? "" : " --data-dir " + data;
        RunResult r = venue("--headless --seconds 86400 --fps 1000 " + c.args + dataDir, "", false);
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    }
    EXPECT_FALSE(engine::fileExists(".tmp"));  // an empty report name once left this behind
}

// One exit scheme: 0 done, 2 for a usage error, 1 for a failure at run time; every error is
// one line beginning "venue: ".
TEST_F(HeadlessRun, ExitStatusSaysWhatWentWrong) {
    struct Case {
        std::string args;
        int exitCode;
        std::string output;  // what the output begins with
    };
    const std::string broken = write("broken.json", "{\"scene\": ");
    const Case cases[] = {
        {"--version", 0, "venue 0."},
        {"--help", 0, "Venue: "},
        {"--bogus", 2, "venue: The following argument was not expected: --bogus (see --help)"},
        {"--headless --seconds", 2, "venue: --seconds: "},
        {"--headless --seconds 1 --fps 2000", 2, "venue: --fps: "},
        {"--headless --seconds 1 --scene " + dir.str() + "/none.json", 2, "venue: --scene: "},
        {"--headless --seconds 1 --seed x", 2, "venue: --seed: "},
        {"--headless --seconds 1 --input " + write("q.timeline", "0 key Q\n"), 2,
         "venue: " + dir.str() + "/q.timeline:1: unknown key"},
        {"--headless --seconds 1 --scene " + broken, 1, "venue: "},
        {"--headless --seconds 0.1", 0, ""},
    };
    for (const Case& c : cases) {
        RunResult r = venue(c.args + " --data-dir " + data, "", false);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_EQ(r.output.rfind(c.output, 0), 0u) << c.args << "\n" << r.output;
    }
}

// The help names each option's default and placeholder, and none of the parser's own types.
TEST_F(HeadlessRun, HelpShowsDefaultsInPlainWords) {
    const std::string help = venue("--help", "", false).output;
    for (const char* shown : {"--fps N", "(default 60)", "--seed N", "(default 0)", "--scene FILE",
                              "content/scenes/venue.json", "--data-dir DIR",
                              "$XDG_DATA_HOME/venue, else ~/.local/share/venue", "--seconds S",
                              "--size WxH", "--version"})
        EXPECT_NE(help.find(shown), std::string::npos) << shown << "\n" << help;
    for (const char* noise : {"FLOAT", "TEXT", "UINT", "NUMBER", ":FILE", ":DIR", "in ["})
        EXPECT_EQ(help.find(noise), std::string::npos) << noise << "\n" << help;
}

// The last frame, drawn offscreen, as a PNG of the size asked for.
TEST_F(HeadlessRun, ScreenshotIsAPictureOfTheAskedSize) {
    const std::string shot = dir.str() + "/venue.png";
    RunResult r = venue("--headless --seconds 0.2 --data-dir " + data + " --screenshot " + shot +
                        " --size 90x160");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(shot, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto bigEndian = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
        return v;
    };
    EXPECT_EQ(bigEndian(16), 90u);                // IHDR width
    EXPECT_EQ(bigEndian(20), 160u);               // and height
    EXPECT_EQ(number(r.report, {"frames"}), 12);  // the run itself is as without a picture
}

// A pipe named for the report is written into, not replaced by a file.
TEST_F(HeadlessRun, AReportIntoAPipeReachesItsReader) {
    const std::string pipe = dir.str() + "/pipe";
    ASSERT_TRUE(engine::testing::makeFifo(pipe));
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    RunResult r =
        venue("--headless --seconds 0.1 --data-dir " + data + " --report " + pipe, "", false);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;) got.append(buf, n);
    ::close(reader);
    EXPECT_NE(got.find("\"frames\": 6"), std::string::npos) << got;
    struct stat st {};
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
}

// Saves that cannot be written (here each save file's name is taken by a directory, as good
// as a read-only folder when running as root) are warned about once each, and the directories
// are left as they were; play goes on.
TEST_F(HeadlessRun, UnwritableSavesWarnOnceAndPlayGoesOn) {
    for (const char* name : {"player.pemra", "preferences.txt", "unlockables1.pemra"})
        ASSERT_TRUE(engine::createDirectories(data + "/" + name));
    RunResult r = venue("--headless --seconds 8 --data-dir " + data + " --input " +
                        write("walk.timeline", kPileThenSpot));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(number(r.report, {"money", "total"}), 240 - 30);
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = r.output.find(what); at != std::string::npos;
             at = r.output.find(what, at + 1))
            ++n;
        return n;
    };
    // Named once, at the load that finds the directory; the saves that fail on it say no more.
    for (const char* record : {"/player.pemra", "/unlockables1.pemra"}) {
        EXPECT_EQ(count(data + record + " "), 1u) << r.output;
        EXPECT_EQ(count(data + record + " is a directory"), 1u) << r.output;
    }
    EXPECT_EQ(count("preferences not saved"), 1u) << r.output;
    for (const char* name : {"player.pemra", "preferences.txt", "unlockables1.pemra"})
        EXPECT_TRUE(engine::directoryExists(data + "/" + name)) << name;
}

// Past a file-size limit the kernel used to kill the game (SIGXFSZ) once the log outgrew it.
TEST_F(HeadlessRun, FileSizeLimitDoesNotKillTheGame) {
    RunResult r = venue("--headless --seconds 8 --data-dir " + data + " --input " +
                            write("walk.timeline", kPileThenSpot),
                        "ulimit -f 1; ", false);
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(HeadlessRun, WallsKeepThePlayerOnTheFloor) {
    RunResult r = venue("--headless --seconds 5 --data-dir " + data + " --input " +
                        write("south", "0 joystick 0 -1\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const double z = r.report.find("player")->find("position")->items().at(2).asNumber();
    EXPECT_GT(z, -10.0);  // the south wall's face
    EXPECT_LT(z, -9.5);
    EXPECT_NEAR(number(r.report, {"player", "yaw"}), 180, 1e-3);
}

// The timeline's pointer reaches the on-screen stick: pressed low on the screen and dragged up,
// the player walks north until the finger lifts.
TEST_F(HeadlessRun, APointerDragSteersThePlayer) {
    auto position = [](const RunResult& r) {
        return r.report.find("player")->find("position")->items();
    };
    RunResult still = venue("--headless --seconds 2 --data-dir " + data + "/still");
    RunResult r = venue("--headless --seconds 2 --data-dir " + data + " --input " +
                        write("drag",
                              "0 pointer down 540 600\n0.1 pointer move 540 900\n"
                              "1 pointer up\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NEAR(position(r).at(0).asNumber(), position(still).at(0).asNumber(), 1e-3);
    const double walked = position(r).at(2).asNumber() - position(still).at(2).asNumber();
    EXPECT_GT(walked, 2.5);
    EXPECT_LT(walked, 4) << "it stops when the pointer is let go at 1 s";
}

TEST_F(HeadlessRun, SameSeedAndInputGiveTheSameReport) {
    const std::string timeline = write("walk.timeline", kPileThenSpot);
    RunResult a =
        venue("--headless --seconds 3 --seed 7 --data-dir " + data + "/a --input " + timeline);
    RunResult b =
        venue("--headless --seconds 3 --seed 7 --data-dir " + data + "/b --input " + timeline);
    ASSERT_EQ(a.exitCode, 0);
    EXPECT_EQ(engine::toJson(a.report), engine::toJson(b.report));
}

}  // namespace

namespace {

// Timings come only when asked for, as the report's last member, with every phase of the frame;
// the rest of the report is the same as without them.
TEST_F(HeadlessRun, TimingsOnlyWhenAskedAndTheRestUnchanged) {
    const std::string timeline = write("walk.timeline", kPileThenSpot);
    const std::string args = " --headless --seconds 2 --input " + timeline;
    RunResult plain = venue("--data-dir " + data + "/a" + args);
    RunResult timed = venue("--data-dir " + data + "/b" + args + " --timings");
    ASSERT_EQ(plain.exitCode, 0);
    ASSERT_EQ(timed.exitCode, 0);
    EXPECT_EQ(plain.report.find("timings"), nullptr);
    const DataValue* timings = timed.report.find("timings");
    ASSERT_NE(timings, nullptr);
    EXPECT_EQ(timings->find("frames")->asNumber(), 120);
    const DataValue* phases = timings->find("phases");
    ASSERT_NE(phases, nullptr);
    for (const char* phase : {"physics", "contacts", "updates", "systems", "tweens", "routines",
                              "destruction", "bot", "observers", "drawing"}) {
        const DataValue* p = phases->find(phase);
        ASSERT_NE(p, nullptr) << phase;
        EXPECT_GE(p->find("ms")->asNumber(), 0) << phase;
    }
    EXPECT_GT(phases->find("physics")->find("ms")->asNumber(), 0);

    DataValue::Members rest = timed.report.members();
    ASSERT_EQ(rest.back().first, "timings");
    rest.pop_back();
    EXPECT_EQ(engine::toJson(DataValue::object(rest)), engine::toJson(plain.report));
}

}  // namespace
