#pragma once

#include <cstdio>
#include <functional>
#include <optional>

#include "apps/venue/timeline.h"

namespace engine {
class FrameTimings;
}

namespace venue {

class GameSession;

// Plays a session's scene without a window: a fixed number of frames of a fixed length, each the
// shared frame step (FrameStep: scene loads between frames, timeline input, the bot, the trace
// and the narrator), and the quit step at the end (also when the game asks to quit early).
class HeadlessRunner {
public:
    struct Options {
        long frames = 0;
        double fps = 60;
        std::optional<Timeline> timeline;
        std::FILE* narrateTo = nullptr;  // null: silent
        // Runs after each frame (a renderer drawing what captures asked for); may be empty.
        std::function<void()> afterFrame = nullptr;
        // The bot plays instead of a timeline, and the run ends a second after the whole
        // progression is complete.
        bool autoplay = false;
        engine::FrameTimings* timings = nullptr;  // where frames are timed (--timings); null: not
    };

    // Returns the number of frames played.
    static long run(GameSession& session, Options options);
};

}  // namespace venue
