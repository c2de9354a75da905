// The venue executable. For now it plays headless: a fixed number of frames, input from a
// timeline, a JSON report at the end.
#include <CLI/CLI.hpp>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "apps/venue/game_session.h"
#include "apps/venue/headless_runner.h"
#include "apps/venue/report.h"
#include "apps/venue/timeline.h"
#include "engine/scene/json_writer.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_directory.h"

namespace {

int fail(const std::string& message, int code) {
    std::fprintf(stderr, "venue: %s\n", message.c_str());
    return code;
}

// The report is written after the run; a destination that cannot take it is refused before
// the run starts rather than after hours of play.
bool checkReportPath(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "--report: the file name is empty";
        return false;
    }
    if (engine::directoryExists(path)) {
        error = "--report: " + path + " is a directory";
        return false;
    }
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (!engine::directoryExists(dir)) {
        error = "--report: there is no directory " + dir + " for " + path;
        return false;
    }
    return true;
}

// A number, checked before any range so that a word is named as what it is.
const CLI::Validator kNumber(
    [](std::string& text) {
        char* end = nullptr;
        std::strtod(text.c_str(), &end);
        const bool whole = !text.empty() && end == text.c_str() + text.size();
        return whole ? std::string() : text + " is not a number";
    },
    "NUMBER");

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit the kernel would kill the game with SIGXFSZ; ignored, the write
    // fails with EFBIG instead and the saves report it like a full disk, and play goes on.
    std::signal(SIGXFSZ, SIG_IGN);
    CLI::App app{"Venue: a wedding venue to run, one table at a time."};
    bool headless = false;
    double seconds = 0;
    double fps = 60;
    uint64_t seed = 0;
    std::string contentRoot = VENUE_CONTENT_DIR;
    std::string scenePath = contentRoot + "/scenes/venue.json";
    std::optional<std::string> dataDir, inputPath, reportPath;
    bool narrate = false;
    bool autoplay = false;
    app.add_flag("--headless", headless, "Run without a window");
    auto* secondsOpt =
        app.add_option("--seconds", seconds, "Seconds of play: round(S x fps) frames")
            ->check(kNumber)
            ->check(CLI::Range(0.0, 86400.0));
    app.add_option("--fps", fps, "Frames per second of the fixed frame length")
        ->check(kNumber)
        ->check(CLI::Range(1.0, 1000.0));
    app.add_option("--seed", seed, "Seed of the random numbers");
    app.add_option("--scene", scenePath, "Scene file to play")->check(CLI::ExistingFile);
    app.add_option("--content", contentRoot, "Folder of assets, materials and templates")
        ->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", dataDir, "Where saves live");
    app.add_option("--input", inputPath, "Timeline of input events")->check(CLI::ExistingFile);
    app.add_option("--report", reportPath,
                   "Write the JSON report to this file, or - for standard output");
    app.add_flag("--narrate", narrate, "Print what happens as it goes");
    app.add_flag("--autoplay", autoplay,
                 "A bot plays the whole progression (ends early once it is complete)");
    CLI11_PARSE(app, argc, argv);

    if (!headless)
        return fail("the windowed mode is not built yet; run with --headless --seconds S", 2);
    if (secondsOpt->count() == 0) return fail("--headless needs --seconds S", 2);
    // The range checks let NaN through (every comparison with it is false).
    if (!std::isfinite(seconds)) return fail("--seconds: expected a number of seconds", 2);
    if (!std::isfinite(fps)) return fail("--fps: expected a number of frames per second", 2);
    std::string reportError;
    if (reportPath && *reportPath != "-" && !checkReportPath(*reportPath, reportError))
        return fail(reportError, 2);

    venue::HeadlessRunner::Options run;
    run.frames = std::lround(seconds * fps);
    run.fps = fps;
    run.narrateTo = narrate ? stdout : nullptr;
    run.autoplay = autoplay;
    if (autoplay && inputPath) return fail("--autoplay and --input cannot both steer", 2);
    if (inputPath) {
        std::string error;
        run.timeline = venue::Timeline::load(*inputPath, error);
        if (!run.timeline) return fail(error, 2);
    }

    std::string error;
    std::unique_ptr<venue::GameSession> session =
        venue::GameSession::open({dataDir, contentRoot, scenePath, seed}, error);
    if (!session) return fail(error, 1);
    const long frames = venue::HeadlessRunner::run(*session, std::move(run));

    if (reportPath) {
        const std::string json =
            engine::toJson(venue::buildReport(*session, frames, frames / fps), true) + "\n";
        if (*reportPath == "-") {
            std::fputs(json.c_str(), stdout);
        } else if (!engine::writeFileAtomically(*reportPath, json.data(), json.size(), &error)) {
            return fail(error, 1);
        }
    }
    return 0;
}
