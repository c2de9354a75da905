#pragma once

#include <cstdio>
#include <functional>
#include <optional>

#include "apps/venue/timeline.h"

namespace venue {

class GameSession;

// Plays a session's scene without a window: a fixed number of frames of a fixed length, input
// from a timeline.
class HeadlessRunner {
public:
    struct Options {
        long frames = 0;
        double fps = 60;
        std::optional<Timeline> timeline;
        std::FILE* narrateTo = nullptr;  // null: silent
        // Runs after each frame (a renderer drawing what captures asked for); may be empty.
        std::function<void()> afterFrame;
    };

    static void run(GameSession& session, Options options);
};

}  // namespace venue
