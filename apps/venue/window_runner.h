#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class FrameTimings;
}

namespace venue {

class GameSession;

// Plays a session in a window (SDL2 with an OpenGL ES 3.0 context). Each simulation frame is the
// headless runner's own, FrameStep at the fixed step 1 / fps (scene loads, the bot, the trace,
// the narrator, the end of the run), stepped as often as wall-clock time asks, at most a quarter
// second's worth at a time, so the game is the same whatever the display's rate. The window
// adds its own: SDL events into the input, the recording, sound, and every presented frame
// drawing the scene as it stands, with vsync. Play pauses while the window is minimised, hidden
// or out of focus, or the platform sends the app to the background. Closing the window (or the
// end of the run: the frames asked for, the game's quit, the bot's completed progression) runs
// the scene's quit hooks, so everything is saved.
class WindowRunner {
public:
    struct Options {
        long frames = -1;  // simulation frames to play; -1 until the window is closed
        double fps = 60;
        int width = 540, height = 960;  // the window, in points
        std::FILE* narrateTo = nullptr;
        std::string recordPath;  // empty: no recording
        bool autoplay = false;   // the bot steers and ends the run, as in a headless run
        engine::FrameTimings* timings = nullptr;  // where frames are timed (--timings); null: not
        // Tests: runs before each presented frame's events are read (may push SDL events).
        std::function<void(long frame)> beforeEvents;
    };

    // Returns the number of frames played, or nothing with a message when no window can be
    // opened (no display, no ES 3.0) or the recording cannot be written.
    [[nodiscard]] static std::optional<long> run(GameSession& session, const Options& options,
                                                 std::string& error);

    // Whether SDL can show a window here: a display server, or a video driver asked for by
    // name (SDL_VIDEODRIVER, as tests ask for "offscreen").
    static bool displayAvailable();
};

}  // namespace venue
