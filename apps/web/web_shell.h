#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "apps/web/browser_storage.h"
#include "engine/core/frame_pacer.h"
#include "engine/core/result.h"
#include "engine/math/vec2.h"

namespace engine {
class GlRenderer;
}

namespace venue {

class FrameStep;
class GameSession;

// The game in a browser page, driven by the page's animation frames. Each simulation frame is
// the frame step that every runner shares (FrameStep: scene loads, the scene's update, the
// change trace); the shell adds only what is the page's own:
// - at start it makes the renderer and loads the content (GameSession::loadContent) while the
//   browser reads the stored saves; once they are in place (never before: a run with saves
//   never starts as a fresh one) it opens them and the chosen scene, starts it and runs and
//   draws its first frame at once; sound comes in with the next frame. `sceneName` names
//   a scene of the build list (content/scenes/build.json) and is only ever looked up there; an
//   empty name plays `scenePath`, and so does a name that is not in the list or a list that
//   does not load (a warning in the log and a notice on the page say so); a start that fails
//   is told on the page and the browser's console, and the game does not run;
// - the simulation keeps its fixed frame length whatever the display's rate: each animation
//   frame runs the frames the engine's frame pacer says are due, at most `kMaxFramesPerTick`
//   (after a long stall the game slows down rather than racing to catch up); a test may ask for
//   `fastForward(n)`: n times the frames due each animation frame, the same fixed frames, so
//   the play is the same in less time;
// - the pointer (touch or mouse, one at a time) reaches the engine's input in screen pixels,
//   origin lower left; presses and releases between two frames are all kept, one edge a frame;
// - sound plays through the page's Web Audio and the haptic kinds become vibration patterns
//   (page.js), where the browser has them;
// - after the frames of a tick the scene is drawn once into the page's canvas (the WebGL2
//   context current when the shell starts), at the canvas's size in device pixels;
// - when the page is hidden it saves (preferences and the progress record written, the
//   storage copied at once: a hidden page may be closed without further notice) and pauses;
//   when it is shown again play resumes where it stopped;
// - when the page goes away (or the game asks to quit) the run ends: the quit step runs once
//   (every quit hook: pieces in flight land and are booked), then everything is saved and
//   copied to the storage at once. An ended run plays no further frame.
class WebShell {
public:
    static constexpr int kMaxFramesPerTick = 4;
    static constexpr int kMaxSpeed = 64;  // fastForward's bound

    struct Options {
        std::string contentRoot;
        std::string scenePath;  // the scene played without a (known) scene name
        std::string sceneName;  // a scene of the build list, from the page's address; may be empty
        std::string dataDir;
        double fps = 60;
        std::function<void(const std::string&)> notice;  // a line for the player; may be empty
    };

    explicit WebShell(Options options);
    ~WebShell();

    // One animation frame of the page. `now` in seconds.
    void tick(double now);

    // Page events.
    void pointer(engine::Vec2 cssPosition, bool pressed);
    // A key of the game's (N, Space, Escape, M, B) went down: it is down for the next frame.
    void key(const std::string& name);
    void resize(engine::Vec2 cssSize, double pixelRatio);
    // Each animation frame runs `times` as many frames as are due (1 is real time; clamped to
    // 1..kMaxSpeed).
    void fastForward(int times);
    void hidden(double now);
    void shown(double now);
    void leaving(double now);

    bool running() const { return session_ != nullptr; }
    bool paused() const { return paused_; }
    bool ended() const { return ended_; }
    bool savesStored() { return storage_.idle(); }
    long framesRun() const;
    // The game's state as the headless report's JSON, for the page's test hook.
    std::string stateJson();

private:
    struct PointerEvent {
        engine::Vec2 screen;
        bool pressed;
    };

    engine::Status prepare();
    engine::Status start();
    void runFrames(int due, double now);
    // The build list's file for the scene named in the page's address (not empty); the failure
    // says why there is none.
    engine::Result<std::string> namedScenePath() const;
    void applyPointer();
    void saveNow(double now);
    void end(double now);

    Options options_;
    BrowserStorage storage_;
    std::unique_ptr<GameSession> loaded_;  // the content, while the saves are still read
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<FrameStep> frame_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    bool failed_ = false;
    bool paused_ = false;
    bool ended_ = false;
    engine::FramePacer pacer_;
    std::deque<PointerEvent> pointerEvents_;
    std::deque<std::string> keys_;
    engine::Vec2 screenPixels_{1080, 1920};
    double pixelRatio_ = 1;
    int speed_ = 1;
};

}  // namespace venue
