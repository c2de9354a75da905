#pragma once

#include <memory>
#include <string>

#include "engine/core/result.h"

namespace engine {

// An OpenGL ES 3.0 context with no window and no display (EGL, surfaceless), current on the
// calling thread while it lives: for screenshots and render tests on machines without a screen
// (Mesa's software renderer serves where there is no GPU). Draw into render targets; there is
// no default framebuffer.
class OffscreenContext {
public:
    // Fails with a message when the platform offers no such context.
    static Result<std::unique_ptr<OffscreenContext>> create();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // The device that draws ("llvmpipe ...").
    std::string rendererName() const;

private:
    struct Impl;
    OffscreenContext();
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
