#pragma once

// One offscreen GL context and renderer for every drawing benchmark of the run: made on first
// use, kept until the process ends. Throws with the driver's message when none can be made.

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"

namespace venue::bench {

// The phone's portrait screen the drawing benchmarks draw at.
inline constexpr int kWidth = 1080, kHeight = 1920;

struct Offscreen {
    std::unique_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::GlRenderer> renderer;

    static Offscreen& shared() {
        static Offscreen o = [] {
            Offscreen made;
            auto context = engine::OffscreenContext::create();
            if (!context) throw std::runtime_error(context.message());
            made.context = std::move(*context);
            auto renderer = engine::GlRenderer::create({});
            if (!renderer) throw std::runtime_error(renderer.message());
            made.renderer = std::move(*renderer);
            return made;
        }();
        return o;
    }
};

}  // namespace venue::bench
