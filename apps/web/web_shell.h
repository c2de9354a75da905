#pragma once

#include <deque>
#include <memory>
#include <string>

#include "apps/web/browser_storage.h"
#include "engine/math/vec2.h"

namespace engine {
class GlRenderer;
}

namespace venue {

class GameSession;

// The game in a browser page, driven by the page's animation frames:
// - at start it waits for the stored saves, then opens the session and starts the scene;
// - the simulation keeps its fixed frame length whatever the display's rate: each animation
//   frame runs the whole frames that the elapsed time holds, at most `kMaxFramesPerTick`
//   (after a long stall the game slows down rather than racing to catch up);
// - the pointer (touch or mouse, one at a time) reaches the engine's input in screen pixels,
//   origin lower left; presses and releases between two frames are all kept, one edge a frame;
// - after the frames of a tick the scene is drawn once into the page's canvas (the WebGL2
//   context current when the shell starts), at the canvas's size in device pixels;
// - when the page is hidden it saves first (preferences flushed, the storage copied at once)
//   and pauses; when it is shown again play resumes where it stopped.
class WebShell {
public:
    static constexpr int kMaxFramesPerTick = 4;

    struct Options {
        std::string contentRoot;
        std::string scenePath;
        std::string dataDir;
        double fps = 60;
    };

    explicit WebShell(Options options);
    ~WebShell();

    // One animation frame of the page. `now` in seconds.
    void tick(double now);

    // Page events.
    void pointer(engine::Vec2 cssPosition, bool pressed);
    void resize(engine::Vec2 cssSize, double pixelRatio);
    void hidden(double now);
    void shown(double now);
    void unloading(double now);

    bool running() const { return session_ != nullptr; }
    bool paused() const { return paused_; }
    bool savesStored() { return storage_.idle(); }
    long framesRun() const;
    // The game's state as the headless report's JSON, for the page's test hook.
    std::string stateJson();

private:
    struct PointerEvent {
        engine::Vec2 screen;
        bool pressed;
    };

    bool start();
    void stepFrame(float length);
    void applyPointer();
    void saveNow(double now);

    Options options_;
    BrowserStorage storage_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    bool failed_ = false;
    bool paused_ = false;
    double last_ = -1;
    double owed_ = 0;  // simulated time not yet run
    std::deque<PointerEvent> pointerEvents_;
    engine::Vec2 screenPixels_{1080, 1920};
    double pixelRatio_ = 1;
};

}  // namespace venue
