#include "apps/web/web_shell.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "apps/venue/frame_step.h"
#include "apps/venue/game_session.h"
#include "apps/venue/progress_tracker.h"
#include "apps/venue/report.h"
#include "apps/web/web_audio_output.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene/build_list.h"
#include "engine/scene/json_writer.h"

namespace venue {
namespace {

EM_JS(void, vibrate, (int kind), {
    if (window.venueHaptics) window.venueHaptics.play(kind);
});

// A named moment of the start in the page's performance timeline, for `make web-bench`.
EM_JS(void, markStage, (const char* name), { performance.mark("venue:" + UTF8ToString(name)); });

}  // namespace

WebShell::WebShell(Options options)
    : options_(std::move(options)),
      storage_(options_.dataDir, nullptr),
      pacer_(options_.fps, kMaxFramesPerTick) {}

WebShell::~WebShell() {
    if (session_) session_->platform().render = nullptr;
}

// What needs no saves (the renderer, the content) is made while the browser still reads them.
engine::Status WebShell::prepare() {
    if (!renderer_) {
        engine::Result<std::unique_ptr<engine::GlRenderer>> renderer =
            engine::GlRenderer::create({});
        if (!renderer) return engine::Status::failure("cannot draw: " + renderer.message());
        renderer_ = std::move(*renderer);
        markStage("renderer made");
    }
    if (!loaded_) {
        const std::string scenePath = options_.sceneName.empty()
                                          ? options_.scenePath
                                          : namedScenePath().valueOr(options_.scenePath);
        auto loaded =
            GameSession::loadContent({options_.dataDir, options_.contentRoot, scenePath, 0});
        if (!loaded) return loaded.status();
        loaded_ = std::move(*loaded);
        markStage("content loaded");
    }
    return engine::Status::success();
}

engine::Status WebShell::start() {
    if (engine::Status opened = loaded_->openSaves(); !opened) return opened;
    session_ = std::move(loaded_);
    markStage("saves opened");
    storage_.setLog(&session_->platform().log);
    // The page's data directory is copied into the browser's storage on every save: built
    // navigation meshes stay out of it.
    session_->platform().navMeshCachePath.clear();
    if (const engine::Result<std::string> named =
            options_.sceneName.empty() ? engine::Result<std::string>(options_.scenePath)
                                       : namedScenePath();
        !named) {
        session_->platform().log.warning(named.message() + "; playing " + options_.scenePath);
        if (options_.notice)
            options_.notice(named.status().kind() == engine::Status::Kind::NotFound
                                ? "There is no scene \"" + options_.sceneName + "\"."
                                : "The list of scenes does not load: " + named.message());
    }
    session_->platform().render = renderer_.get();
    session_->platform().haptics.setDevice(
        [](engine::HapticKind kind) { vibrate(static_cast<int>(kind)); });
    session_->platform().input.setScreenSize(screenPixels_);
    FrameStep::Options frameOptions;  // no end of its own, no timeline, no bot
    frameOptions.fps = options_.fps;
    frame_ = std::make_unique<FrameStep>(*session_, std::move(frameOptions));
    frame_->start();
    markStage("scene started");
    return engine::Status::success();
}

// The scene name is a key of the build list, never a path of its own.
engine::Result<std::string> WebShell::namedScenePath() const {
    const engine::Result<engine::BuildList> list =
        engine::BuildList::load(options_.contentRoot + "/scenes/build.json");
    if (!list) return list.status();
    return list->pathOf(options_.sceneName);
}

void WebShell::tick(double now) {
    if (failed_ || paused_ || ended_) return;
    if (!session_) {
        engine::Status began = prepare();
        if (began && !storage_.ready()) return;
        if (began) began = start();
        if (!began) {
            // The page says it too: there is no game to look at.
            failed_ = true;
            std::fprintf(stderr, "venue: %s\n", began.message().c_str());
            if (options_.notice) options_.notice("The game cannot start: " + began.message());
            return;
        }
        // The first frame at once, in this tick: the page shows the game as soon as it can.
        // The clock starts after it, so the time the start took is not owed as frames.
        runFrames(1, now);
        pacer_.restart(emscripten_get_now() / 1000.0);
        return;
    }
    // Sound comes in after the first frame: decoding the tune need not keep the game from view,
    // and a page makes no sound before it is first touched anyway.
    if (!session_->platform().audio.hasOutput())
        session_->platform().audio.setOutput(std::make_unique<WebAudioOutput>());
    runFrames(pacer_.tick(now) * speed_, now);
}

void WebShell::runFrames(int due, double now) {
    int frames = 0;
    for (; frames < due && !frame_->over(); ++frames) {
        applyPointer();
        std::string key;
        if (!keys_.empty()) {
            key = keys_.front();
            keys_.pop_front();
            session_->platform().input.pressKey(key);
        }
        frame_->run();
        if (!key.empty()) session_->platform().input.releaseKey(key);
    }
    if (frame_->over()) {
        end(now);  // the game asked to quit
        return;
    }
    if (frames > 0)
        renderer_->renderFrame(session_->scene(), static_cast<int>(screenPixels_.x),
                               static_cast<int>(screenPixels_.y));
    storage_.update(now, false);
}

void WebShell::applyPointer() {
    engine::Input& input = session_->platform().input;
    while (!pointerEvents_.empty()) {
        const PointerEvent e = pointerEvents_.front();
        pointerEvents_.pop_front();
        const bool edge = e.pressed != input.pointerHeld();
        input.setPointer(e.screen, e.pressed);
        if (edge) break;  // the next edge waits for the next frame, so none is lost
    }
}

void WebShell::pointer(engine::Vec2 cssPosition, bool pressed) {
    const float ratio = static_cast<float>(pixelRatio_);
    const engine::Vec2 screen{cssPosition.x * ratio, screenPixels_.y - cssPosition.y * ratio};
    // Moves while nothing changes between frames collapse into the latest.
    if (!pointerEvents_.empty() && pointerEvents_.back().pressed == pressed)
        pointerEvents_.back().screen = screen;
    else
        pointerEvents_.push_back({screen, pressed});
}

void WebShell::key(const std::string& name) {
    keys_.push_back(name);
}

void WebShell::resize(engine::Vec2 cssSize, double pixelRatio) {
    pixelRatio_ = pixelRatio > 0 ? pixelRatio : 1;
    screenPixels_ = {std::max(1.0f, cssSize.x * static_cast<float>(pixelRatio_)),
                     std::max(1.0f, cssSize.y * static_cast<float>(pixelRatio_))};
    if (session_) session_->platform().input.setScreenSize(screenPixels_);
}

void WebShell::fastForward(int times) {
    speed_ = std::clamp(times, 1, kMaxSpeed);
}

void WebShell::saveNow(double now) {
    if (session_) {
        (void)session_->prefs().flush();  // a failed write warns by itself
        session_->progress().save();
    }
    storage_.update(now, true);
}

void WebShell::hidden(double now) {
    saveNow(now);
    paused_ = true;
}

void WebShell::shown(double now) {
    paused_ = false;
    pacer_.restart(now);
}

void WebShell::leaving(double now) {
    end(now);
}

void WebShell::end(double now) {
    if (ended_) return;
    ended_ = true;
    if (frame_) frame_->finish();
    saveNow(now);
}

long WebShell::framesRun() const {
    return frame_ ? frame_->frames() : 0;
}

std::string WebShell::stateJson() {
    if (!session_) return "null";
    const long frames = framesRun();
    return engine::toJson(buildReport(*session_, frames, frames / options_.fps), false);
}

}  // namespace venue
