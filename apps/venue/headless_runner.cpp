#include "apps/venue/headless_runner.h"

#include <algorithm>
#include <utility>

#include "apps/venue/frame_step.h"

namespace venue {

long HeadlessRunner::run(GameSession& session, Options options) {
    // A headless run always has an end: no frames asked for plays none.
    FrameStep frame(session,
                    {options.fps, std::max(0L, options.frames), std::move(options.timeline),
                     options.narrateTo, options.autoplay, options.timings});
    std::function<void(long)> look;
    if (options.afterFrame) look = [&options](long) { options.afterFrame(); };
    frame.start();
    while (!frame.over()) frame.run(look);
    frame.finish();
    return frame.frames();
}

}  // namespace venue
