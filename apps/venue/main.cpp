// The venue executable: plays in a window, or headless (a fixed number of frames, input from a
// timeline); a JSON report at the end either way.
#include <CLI/CLI.hpp>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "apps/venue/game_session.h"
#include "apps/venue/headless_runner.h"
#include "apps/venue/offscreen_view.h"
#include "apps/venue/report.h"
#include "apps/venue/timeline.h"
#include "apps/venue/window_runner.h"
#include "engine/scene/json_writer.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_directory.h"

namespace {

int fail(const std::string& message, int code) {
    std::fprintf(stderr, "venue: %s\n", message.c_str());
    return code;
}

// The report and the screenshot are written after the run; a destination that cannot take
// them is refused before the run starts rather than after hours of play.
bool checkOutputPath(const char* option, const std::string& path, std::string& error) {
    if (path.empty()) {
        error = std::string(option) + ": the file name is empty";
        return false;
    }
    if (engine::directoryExists(path)) {
        error = std::string(option) + ": " + path + " is a directory";
        return false;
    }
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (!engine::directoryExists(dir)) {
        error = std::string(option) + ": there is no directory " + dir + " for " + path;
        return false;
    }
    return true;
}

// "WxH" in whole pixels, each side 1..16384.
bool parseSize(const std::string& text, int& width, int& height, std::string& error) {
    char x = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' ||
        width < 1 || height < 1 || width > 16384 || height > 16384) {
        error = "--size: expected WIDTHxHEIGHT in pixels, each 1 to 16384, got \"" + text + "\"";
        return false;
    }
    return true;
}

int writeReport(venue::GameSession& session, const std::optional<std::string>& reportPath,
                long frames, double fps) {
    if (!reportPath) return 0;
    const std::string json =
        engine::toJson(venue::buildReport(session, frames, frames / fps), true) + "\n";
    std::string error;
    if (*reportPath == "-") {
        std::fputs(json.c_str(), stdout);
    } else if (!engine::writeOutputFile(*reportPath, json.data(), json.size(), &error)) {
        return fail(error, 1);
    }
    return 0;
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
    bool windowed = false;
    std::optional<std::string> recordPath;
    double seconds = 0;
    double fps = 60;
    uint64_t seed = 0;
    std::string contentRoot = VENUE_CONTENT_DIR;
    std::string scenePath = contentRoot + "/scenes/venue.json";
    std::optional<std::string> dataDir, inputPath, reportPath;
    bool narrate = false;
    std::optional<std::string> screenshotPath;
    std::string sizeText = "1080x1920";
    bool autoplay = false;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_flag("--window", windowed, "Play in a window (the default without --headless)");
    app.add_option("--record", recordPath,
                   "Write what the player did in the window as a timeline for --input");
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
    app.add_option("--screenshot", screenshotPath,
                   "Draw the last frame offscreen and write it to this PNG file");
    auto* sizeOpt = app.add_option("--size", sizeText, "Size of the screenshot, WxH in pixels");
    app.add_flag("--autoplay", autoplay,
                 "A bot plays the whole progression (ends early once it is complete)");
    CLI11_PARSE(app, argc, argv);

    if (headless && windowed) return fail("--headless and --window exclude each other", 2);
    if (headless && secondsOpt->count() == 0) return fail("--headless needs --seconds S", 2);
    if (!headless && (inputPath || screenshotPath))
        return fail(std::string(inputPath ? "--input" : "--screenshot") + " needs --headless", 2);
    if (headless && recordPath) return fail("--record needs the window, not --headless", 2);
    // The range checks let NaN through (every comparison with it is false).
    if (!std::isfinite(seconds)) return fail("--seconds: expected a number of seconds", 2);
    if (!std::isfinite(fps)) return fail("--fps: expected a number of frames per second", 2);
    std::string reportError;
    if (reportPath && *reportPath != "-" && !checkOutputPath("--report", *reportPath, reportError))
        return fail(reportError, 2);
    if (screenshotPath && !checkOutputPath("--screenshot", *screenshotPath, reportError))
        return fail(reportError, 2);
    if (recordPath && !checkOutputPath("--record", *recordPath, reportError))
        return fail(reportError, 2);
    if (sizeOpt->count() > 0 && !screenshotPath) return fail("--size needs --screenshot FILE", 2);
    int shotWidth = 0, shotHeight = 0;
    if (!parseSize(sizeText, shotWidth, shotHeight, reportError)) return fail(reportError, 2);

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
    if (!headless) {
        venue::WindowRunner::Options play;
        play.frames = secondsOpt->count() > 0 ? run.frames : -1;
        play.fps = fps;
        play.narrateTo = run.narrateTo;
        play.recordPath = recordPath.value_or("");
        play.autoplay = autoplay;
        const std::optional<long> played = venue::WindowRunner::run(*session, play, error);
        if (!played) return fail(error, 1);
        return writeReport(*session, reportPath, *played, fps);
    }
    // Only a run that takes a picture needs GL; it lays the screen out at the picture's size.
    std::unique_ptr<venue::OffscreenView> view;
    if (screenshotPath) {
        view = venue::OffscreenView::open(session->platform(), error);
        if (!view) return fail("--screenshot: " + error, 1);
        session->platform().input.setScreenSize(
            {static_cast<float>(shotWidth), static_cast<float>(shotHeight)});
        engine::GlRenderer& renderer = view->renderer();
        venue::GameSession& game = *session;
        run.afterFrame = [&renderer, &game] { renderer.renderTargets(game.scene()); };
    }
    const long frames = venue::HeadlessRunner::run(*session, std::move(run));
    if (view) {
        const engine::WriteResult shot =
            view->writeScreenshot(session->scene(), *screenshotPath, shotWidth, shotHeight);
        if (!shot) return fail(shot.error, 1);
    }

    return writeReport(*session, reportPath, frames, fps);
}
