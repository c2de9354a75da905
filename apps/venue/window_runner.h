#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "apps/venue/frame_step.h"

namespace venue {

class GameSession;
class LiveReload;

// Plays a session in a window (SDL2 with an OpenGL ES 3.0 context). Each simulation frame is the
// headless runner's own, FrameStep at the fixed step 1 / fps (scene loads, the bot, the trace,
// the narrator, the end of the run), stepped as often as wall-clock time asks, at most a quarter
// second's worth at a time, so the game is the same whatever the display's rate. The window
// adds its own: SDL events into the input, the recording, sound, and one picture presented after
// each pass that stepped the game (or after the window was exposed), drawing the scene as it
// stands; between frames it sleeps until the next one is due, vsync or not. Play pauses while the
// window is minimised, hidden or out of focus, or the platform sends the app to the background.
// Closing the window (or the end of the run: the frames asked for, the game's quit, the bot's
// completed progression) runs the scene's quit hooks, so everything is saved. The first picture
// is presented before anything that can wait: the sound device opens right after it (sounds
// played before then are recorded, not heard; the music starts then).
class WindowRunner {
public:
    // The frame step's own options (fps, frames: -1 until the window is closed, narration, the
    // bot, timings; a window plays live input, so the timeline is not read), and the window's.
    struct Options : FrameStep::Options {
        int width = 540, height = 960;  // the window, in points
        std::string recordPath;         // empty: no recording
        // Content edits played as they are saved, polled each pass; null: none (the venue
        // executable gives one to every window).
        LiveReload* liveReload = nullptr;
        // Tests: runs before each pass of the loop reads its events (may push SDL events); the
        // argument counts the passes, which are not the game's frames.
        std::function<void(long pass)> beforeEvents;
        // Tests: runs after each picture presented, with the frames played by then.
        std::function<void(long frames)> presented;
    };

    // Returns the number of frames played, or fails with a message when no window can be
    // opened (no display, no ES 3.0) or the recording cannot be written.
    static engine::Result<long> run(GameSession& session, const Options& options);

    // Whether SDL can show a window here: a display server, or a video driver asked for by
    // name (SDL_VIDEODRIVER, as tests ask for "offscreen").
    static bool displayAvailable();
};

}  // namespace venue
