#pragma once

#include <functional>

#include "apps/venue/frame_step.h"

namespace venue {

class GameSession;

// Plays a session's scene without a window: a fixed number of frames of a fixed length, each the
// shared frame step (FrameStep: scene loads between frames, timeline input, the bot, the trace
// and the narrator), and the quit step at the end (also when the game asks to quit early).
class HeadlessRunner {
public:
    // The frame step's own options (fps, frames, timeline, narration, the bot, timings), and
    // what runs after each frame. No frames asked for plays none.
    struct Options : FrameStep::Options {
        // Runs after each frame (a renderer drawing what captures asked for); may be empty.
        std::function<void()> afterFrame = nullptr;
    };

    // Returns the number of frames played.
    static long run(GameSession& session, Options options);
};

}  // namespace venue
