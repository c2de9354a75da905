#include "apps/venue/headless_runner.h"

#include <algorithm>
#include <utility>

#include "apps/venue/frame_step.h"

namespace venue {

long HeadlessRunner::run(GameSession& session, Options options) {
    // A headless run always has an end: no frames asked for plays none.
    FrameStep::Options step = std::move(options);
    step.frames = std::max(0L, step.frames);
    FrameStep frame(session, std::move(step));
    std::function<void(long)> look;
    if (options.afterFrame) look = [&options](long) { options.afterFrame(); };
    frame.start();
    while (!frame.over()) frame.run(look);
    frame.finish();
    return frame.frames();
}

}  // namespace venue
