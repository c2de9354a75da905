#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>

#include "engine/scene/data_value.h"
#include "engine/scene/json_reader.h"
#include "tests/game/game_fixture.h"

namespace venue::testing {

// A timeline for the venue executable's --input: walk into the tutorial pile and collect it
// (24 pieces), then walk into the table's pay spot (the tutorial's spot) and pay its 30$.
inline constexpr const char* kPileThenSpot =
    "0.00 joystick -0.7071 0.7071\n"
    "1.18 joystick 0 0\n"
    "4.00 joystick 0 1\n"
    "5.67 joystick 0 0\n";

// The venue executable run through its command line, in a fresh folder per test, with its
// report read back.
struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and error
    engine::DataValue report;
};

struct VenueRun : ::testing::Test {
    int runLimit = 300;
    venue::testing::TempDir dir;
    std::string data = dir.str() + "/data";

    std::string write(const std::string& name, const std::string& text) {
        const std::string path = dir.str() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    // `shell` runs before the binary in the same shell (e.g. "ulimit -f 1;"); with `report`
    // false no --report is added. A run that does not end within runLimit seconds is killed
    // (exit code 124, or 137 if it ignores the first signal), so a refusal that regresses into
    // a long run fails the test instead of holding it.
    RunResult venue(const std::string& args, const std::string& shell = "", bool report = true) {
        return run("timeout -k 10 " + std::to_string(runLimit), args, shell, report);
    }
    // The run killed (SIGKILL: no chance to finish a write) after `seconds` of wall time, if it
    // is still going; no --report is added. The signal goes to the executable itself: one sent
    // to a wrapping `timeout` would leave the run going on, orphaned, to its end.
    RunResult venueKilledAfter(const std::string& seconds, const std::string& args) {
        return run("timeout -s KILL " + seconds, args, "", false);
    }

    RunResult run(const std::string& limit, const std::string& args, const std::string& shell,
                  bool report) {
        const std::string reportPath = dir.str() + "/report.json";
        std::remove(reportPath.c_str());
        const std::string cmd = shell + limit + " " + std::string(VENUE_BINARY) + " " + args +
                                (report ? " --report " + reportPath : "") + " 2>&1";
        RunResult r;
        FILE* p = popen(cmd.c_str(), "r");
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
        const int status = pclose(p);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (const engine::Result<std::string> text = engine::JsonReader::readFile(reportPath)) {
            engine::Result<engine::DataValue> report = engine::JsonReader::parse(*text);
            EXPECT_TRUE(report) << report.message();
            if (report) r.report = std::move(*report);
        }
        return r;
    }

    static double number(const engine::DataValue& v, std::initializer_list<const char*> path) {
        const engine::DataValue* at = &v;
        for (const char* key : path) {
            at = at->find(key);
            if (!at) return -12345;
        }
        return at->asNumber();
    }
    static const engine::DataValue& spot(const engine::DataValue& report, size_t i) {
        return report.find("unlockables")->items().at(i);
    }
};

}  // namespace venue::testing
