// The venue executable: plays in a window, or headless (a fixed number of frames, input from a
// timeline); a JSON report at the end either way.
//
// Exit status: 0 when the run is done (or help or the version was asked for), 2 for a usage
// error (an option, its value, a file it names or the timeline refused before the run starts),
// 1 for a failure at run time (the scene, the data directory, the window, the picture, the
// report). Every error is one line on standard error, beginning "venue: ".
#include <CLI/CLI.hpp>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "apps/venue/game_session.h"
#include "apps/venue/headless_runner.h"
#include "apps/venue/install_layout.h"
#include "apps/venue/live_reload.h"
#include "apps/venue/offscreen_view.h"
#include "apps/venue/report.h"
#include "apps/venue/report_schema.h"
#include "apps/venue/shipped_nav_meshes.h"
#include "apps/venue/timeline.h"
#include "apps/venue/window_runner.h"
#include "engine/core/frame_timings.h"
#include "engine/core/result.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/content_schema.h"
#include "engine/scene/json_writer.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_directory.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kRunFailure = 1;

// Prints the message and hands the code back, so a caller reports the error and ends with the
// right exit status in one return statement.
int fail(const std::string& message, int code) {
    std::fprintf(stderr, "venue: %s\n", message.c_str());
    return code;
}

// A validator that names no type in the help: the option's own placeholder says it.
CLI::Validator quiet(CLI::Validator v) {
    // v is a copy, so blanking its description leaves a shared validator such as CLI::ExistingFile
    // as it was.
    v.description("");
    return v;
}

// A seed in whole digits that fits 64 bits; anything else is refused with what was given.
engine::Result<uint64_t> parseSeed(const std::string& text) {
    const engine::Status refused = engine::Status::failure(
        "--seed: expected a whole number from 0 to 18446744073709551615, got \"" + text + "\"");
    // An empty text would pass the loop below and come out as 0, so it is refused here. The
    // largest value has 20 digits; anything longer is refused unread, even if it is only padded
    // with zeros.
    if (text.empty() || text.size() > 20) return refused;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return refused;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests for overflow before it can happen, since unsigned arithmetic would wrap silently.
        // With value 1844674407370955161 a digit 5 gives the limit 1844674407370955161, so the
        // step is allowed and ends on the maximum. A digit 6 lowers the limit to
        // 1844674407370955160, and the text is refused.
        if (value > (UINT64_MAX - digit) / 10) return refused;
        value = value * 10 + digit;
    }
    return value;
}

// The report and the screenshot are written after the run; a destination that cannot take
// them is refused before the run starts rather than after hours of play.
engine::Status checkOutputPath(const char* option, const std::string& path) {
    if (path.empty())
        return engine::Status::failure(std::string(option) + ": the file name is empty");
    if (engine::directoryExists(path))
        return engine::Status::failure(std::string(option) + ": " + path + " is a directory");
    // The slash stays in the directory part, so "/out.json" is checked against "/" and not against
    // an empty name. "runs/out.json" gives "runs/", and a bare "out.json" gives ".", the working
    // directory.
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (!engine::directoryExists(dir))
        return engine::Status::failure(std::string(option) + ": there is no directory " + dir +
                                       " for " + path);
    return engine::Status::success();
}

struct PictureSize {
    int width = 0, height = 0;
};

// "WxH" in whole pixels, each side 1..16384.
engine::Result<PictureSize> parseSize(const std::string& text) {
    PictureSize size;
    char x = 0;
    char rest = 0;
    // The last %c is there to catch leftovers: "1080x1920" fills three fields and passes, while
    // "1080x1920p" fills four and is refused. "1080" alone fills one. The separator is read as any
    // character, so it has to be compared with 'x' afterwards.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &size.width, &x, &size.height, &rest) != 3 ||
        x != 'x' || size.width < 1 || size.height < 1 || size.width > 16384 || size.height > 16384)
        return engine::Status::failure(
            "--size: expected WIDTHxHEIGHT in pixels, each 1 to 16384, got \"" + text + "\"");
    return size;
}

// With timings, the report ends with where the frames went.
int writeReport(venue::GameSession& session, const std::optional<std::string>& reportPath,
                long frames, double fps, const engine::FrameTimings* timings) {
    if (!reportPath) return 0;
    // The seconds come from the frame count and the fixed frame length, not from a clock: 90
    // frames at 60 fps are reported as 1.5 s. fps is a double, so the division keeps its fraction.
    engine::DataValue report = venue::buildReport(session, frames, frames / fps);
    if (timings) {
        // The members are copied out, extended and wrapped in a new object, which puts the timings
        // after everything buildReport wrote.
        engine::DataValue::Members members = report.members();
        members.emplace_back("timings", venue::timingsReport(*timings));
        report = engine::DataValue::object(std::move(members));
    }
    const std::string json = engine::toJson(report, true) + "\n";
    // "-" stands for standard output. main skips checkOutputPath for it, so both places must agree
    // on this spelling.
    if (*reportPath == "-") {
        std::fputs(json.c_str(), stdout);
    } else if (const engine::Status written =
                   engine::writeOutputFile(*reportPath, json.data(), json.size());
               !written) {
        return fail(written.message(), kRunFailure);
    }
    return 0;
}

// The JSON Schemas of the content files and of the report, into `dir` (which must exist).
int writeSchemas(const std::string& dir) {
    // A missing directory is a usage error, but a write that fails later is a run failure. Files
    // written before that failure stay in place.
    if (!engine::directoryExists(dir))
        return fail("--schema: there is no directory " + dir, kUsageError);
    // The schemas are derived from the registered types, so registration has to come before
    // files() reads the registry.
    engine::ComponentRegistry registry;
    venue::GameSession::registerTypes(registry);
    std::vector<engine::ContentSchema::File> files = engine::ContentSchema::files(registry);
    files.emplace_back("report.schema.json", venue::reportSchema());
    for (const auto& [name, schema] : files) {
        const std::string text = engine::ContentSchema::text(schema);
        const std::string path = dir + "/" + name;
        if (const engine::Status written = engine::writeOutputFile(path, text.data(), text.size());
            !written)
            return fail("--schema: " + written.message(), kRunFailure);
    }
    return 0;
}

// A number, checked before any range so that a word is named as what it is.
const CLI::Validator kNumber(
    [](std::string& text) {
        // strtod stops at the first character it cannot use, so the text is a number only if the
        // end pointer reaches its end: "12abc" stops at 'a' and is refused. Empty text needs its
        // own test, because there start and end coincide. To CLI11 an empty returned string means
        // accepted. "nan" passes here, which is why main tests for finite values later.
        char* end = nullptr;
        std::strtod(text.c_str(), &end);
        const bool whole = !text.empty() && end == text.c_str() + text.size();
        return whole ? std::string() : text + " is not a number";
    },
    "");

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit the kernel would kill the game with SIGXFSZ; ignored, the write
    // fails with EFBIG instead and the saves report it like a full disk, and play goes on.
    std::signal(SIGXFSZ, SIG_IGN);
    CLI::App app{"Venue: a wedding venue to run, one table at a time."};
    app.set_version_flag("--version", std::string("venue ") + VENUE_VERSION,
                         "Print the version and exit");
    bool headless = false;
    bool windowed = false;
    std::optional<std::string> recordPath;
    double seconds = 0;
    double fps = 60;
    // Kept as text so that parseSeed, and not the option parser, decides what a valid seed is and
    // words the refusal.
    std::string seedText = "0";
    std::string contentRoot = venue::InstallLayout::contentDirectory();
    // Worked out from the default content folder before the options are parsed, so --content alone
    // does not change which scene is played; --scene does.
    std::string scenePath = contentRoot + "/scenes/venue.json";
    std::optional<std::string> dataDir, inputPath, reportPath;
    bool narrate = false;
    std::optional<std::string> screenshotPath;
    std::string sizeText = "1080x1920";
    bool autoplay = false;
    bool timed = false;
    std::optional<std::string> schemaDir;
    std::optional<std::string> navMeshDir;
    app.add_flag("--headless", headless, "Run without a window (needs --seconds)");
    app.add_flag("--window", windowed, "Play in a window (the default without --headless)");
    app.add_option("--record", recordPath,
                   "Write what the player did in the window as a timeline for --input")
        ->type_name("FILE");
    // The option object is kept because its count() tells whether --seconds was given at all,
    // which the value 0 cannot.
    auto* secondsOpt =
        app.add_option("--seconds", seconds,
                       "Seconds of play, 0 to 86400: round(S x fps) frames (a window plays on "
                       "until closed without it)")
            ->type_name("S")
            ->check(kNumber)
            ->check(quiet(CLI::Range(0.0, 86400.0)));
    app.add_option("--fps", fps,
                   "Frames per second of the fixed frame length, 1 to 1000 (default 60)")
        ->type_name("N")
        ->check(kNumber)
        ->check(quiet(CLI::Range(1.0, 1000.0)));
    app.add_option("--seed", seedText,
                   "Seed of the random numbers, 0 to 18446744073709551615 (default 0)")
        ->type_name("N");
    app.add_option("--scene", scenePath, "Scene file to play (default content/scenes/venue.json)")
        ->type_name("FILE")
        ->check(quiet(CLI::ExistingFile));
    app.add_option("--content", contentRoot,
                   "Folder of assets, materials and templates (default content/)")
        ->type_name("DIR")
        ->check(quiet(CLI::ExistingDirectory));
    app.add_option("--data-dir", dataDir,
                   "Where saves live (default $XDG_DATA_HOME/venue, else ~/.local/share/venue)")
        ->type_name("DIR");
    app.add_option("--input", inputPath, "Timeline of input events (with --headless)")
        ->type_name("FILE")
        ->check(quiet(CLI::ExistingFile));
    app.add_option("--report", reportPath,
                   "Write the JSON report to this file, or - for standard output")
        ->type_name("FILE");
    app.add_flag("--narrate", narrate, "Print what happens as it goes");
    app.add_option("--screenshot", screenshotPath,
                   "Draw the last frame offscreen and write it to this PNG file (with --headless)")
        ->type_name("FILE");
    auto* sizeOpt =
        app.add_option("--size", sizeText, "Size of the screenshot in pixels (default 1080x1920)")
            ->type_name("WxH");
    app.add_flag("--autoplay", autoplay,
                 "A bot plays the whole progression (ends early once it is complete)");
    app.add_flag("--timings", timed,
                 "Add where the frames went, phase by phase, to the report (wall-clock times)");
    app.add_option("--schema", schemaDir,
                   "Write the JSON Schemas of the content files and of the report into DIR, "
                   "and exit")
        ->type_name("DIR");
    app.add_option("--nav-meshes", navMeshDir,
                   "Build the navigation mesh of every scene in the build list (as a first start "
                   "plays it) into DIR, in place of the .navmesh files there, and exit")
        ->type_name("DIR");
    // CLI11 reports help and version by throwing, and both exception types derive from ParseError.
    // Their handlers must stay ahead of the general one, or --help would end as a usage error with
    // status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion& v) {
        std::printf("%s\n", v.what());
        return 0;
    } catch (const CLI::ParseError& e) {
        return fail(std::string(e.what()) + " (see --help)", kUsageError);
    }
    // --schema and --nav-meshes do their work and exit here, before the seed and the option
    // combinations are checked and without opening a session. If both are given, --schema wins.
    if (schemaDir) return writeSchemas(*schemaDir);
    if (navMeshDir) {
        if (const engine::Status written = venue::ShippedNavMeshes::write(contentRoot, *navMeshDir);
            !written)
            return fail("--nav-meshes: " + written.message(), kRunFailure);
        return 0;
    }
    const engine::Result<uint64_t> parsedSeed = parseSeed(seedText);
    if (!parsedSeed) return fail(parsedSeed.message(), kUsageError);
    const uint64_t seed = *parsedSeed;

    if (headless && windowed)
        return fail("--headless and --window exclude each other", kUsageError);
    // A headless run has no window to close, so it needs a length. Asking count() lets an explicit
    // --seconds 0 through as a run of zero frames.
    if (headless && secondsOpt->count() == 0)
        return fail("--headless needs --seconds S", kUsageError);
    // If both options were given without --headless, the message names --input only.
    if (!headless && (inputPath || screenshotPath))
        return fail(std::string(inputPath ? "--input" : "--screenshot") + " needs --headless",
                    kUsageError);
    if (headless && recordPath)
        return fail("--record needs the window, not --headless", kUsageError);
    // The range checks let NaN through (every comparison with it is false).
    if (!std::isfinite(seconds))
        return fail("--seconds: expected a number of seconds", kUsageError);
    if (!std::isfinite(fps))
        return fail("--fps: expected a number of frames per second", kUsageError);
    if (reportPath && *reportPath != "-")
        if (const engine::Status s = checkOutputPath("--report", *reportPath); !s)
            return fail(s.message(), kUsageError);
    if (screenshotPath)
        if (const engine::Status s = checkOutputPath("--screenshot", *screenshotPath); !s)
            return fail(s.message(), kUsageError);
    if (recordPath)
        if (const engine::Status s = checkOutputPath("--record", *recordPath); !s)
            return fail(s.message(), kUsageError);
    // sizeText has a default and is never empty by itself, so only count() shows that the user
    // asked for a size.
    if (sizeOpt->count() > 0 && !screenshotPath)
        return fail("--size needs --screenshot FILE", kUsageError);
    const engine::Result<PictureSize> shotSize = parseSize(sizeText);
    if (!shotSize) return fail(shotSize.message(), kUsageError);
    const int shotWidth = shotSize->width, shotHeight = shotSize->height;

    engine::FrameTimings timings;
    // One object in main is shared by pointer: the runner receives it through its options and
    // writeReport reads it afterwards. Null means that no timings were asked for.
    engine::FrameTimings* const timingsOrNull = timed ? &timings : nullptr;
    venue::HeadlessRunner::Options run;
    run.timings = timingsOrNull;
    // Rounded to the nearest frame: 2.5 s at 60 fps is 150 frames, and 0.01 s is 0.6, which
    // becomes 1. The finite checks above must come first, as lround has no meaningful result for
    // NaN. The option ranges cap the product at 86400 x 1000 = 86400000.
    run.frames = std::lround(seconds * fps);
    run.fps = fps;
    run.narrateTo = narrate ? stdout : nullptr;
    run.autoplay = autoplay;
    if (autoplay && inputPath) return fail("--autoplay and --input cannot both steer", kUsageError);
    if (inputPath) {
        // Loaded before the session is opened, so a bad timeline ends as a usage error with no
        // session started.
        engine::Result<venue::Timeline> timeline = venue::Timeline::load(*inputPath);
        if (!timeline) return fail(timeline.message(), kUsageError);
        run.timeline = std::move(*timeline);
    }

    auto opened = venue::GameSession::open({dataDir, contentRoot, scenePath, seed});
    if (!opened) return fail(opened.message(), kRunFailure);
    std::unique_ptr<venue::GameSession> session = std::move(*opened);
    if (!headless) {
        venue::WindowRunner::Options play;
        // -1 stands for no limit, so the window plays until it is closed. run.frames cannot serve
        // for that, because without --seconds it is 0.
        play.frames = secondsOpt->count() > 0 ? run.frames : -1;
        play.fps = fps;
        play.narrateTo = run.narrateTo;
        play.recordPath = recordPath.value_or("");
        play.autoplay = autoplay;
        play.timings = timingsOrNull;
        // The play options hold only a pointer to this object, so it has to live until
        // WindowRunner::run returns. It also refers to the session, which is declared earlier and
        // therefore outlives it.
        venue::LiveReload reload(*session);
        play.liveReload = &reload;
        const engine::Result<long> played = venue::WindowRunner::run(*session, play);
        if (!played) return fail(played.message(), kRunFailure);
        // The report uses the number of frames actually played, since a window can be closed
        // before the requested length is reached.
        return writeReport(*session, reportPath, *played, fps, timingsOrNull);
    }
    // Only a run that takes a picture needs GL; it lays the screen out at the picture's size.
    std::unique_ptr<venue::OffscreenView> view;
    if (screenshotPath) {
        auto opened = venue::OffscreenView::open(session->platform());
        if (!opened) return fail("--screenshot: " + opened.message(), kRunFailure);
        // view is declared after session, so it is destroyed first. That order matters: its
        // destructor still reaches into the platform obtained from the session.
        view = std::move(*opened);
        // Set before the first frame runs, so that the whole run, and not just the final drawing,
        // sees the screen at the picture's size.
        session->platform().input.setScreenSize(
            {static_cast<float>(shotWidth), static_cast<float>(shotHeight)});
        engine::GlRenderer& renderer = view->renderer();
        venue::GameSession& game = *session;
        // The callback captures references, which stay valid because both the view and the session
        // outlive the run below.
        run.afterFrame = [&renderer, &game] { renderer.renderTargets(game.scene()); };
    }
    // run is moved from here and must not be read again. The returned count is what the report
    // needs, as autoplay can end before run.frames.
    const long frames = venue::HeadlessRunner::run(*session, std::move(run));
    if (view) {
        // The picture is drawn once, from the state the last frame left. If it fails, the program
        // ends with status 1 and no report is written.
        const engine::Status shot =
            view->writeScreenshot(session->scene(), *screenshotPath, shotWidth, shotHeight);
        if (!shot) return fail(shot.message(), kRunFailure);
    }

    return writeReport(*session, reportPath, frames, fps, timingsOrNull);
}
