#pragma once

// One offscreen GL context and renderer for every drawing benchmark of the run: made on first
// use, kept until the process ends. Throws with the driver's message when none can be made.

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"

namespace venue::bench {

struct Offscreen {
    std::unique_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::GlRenderer> renderer;

    static Offscreen& shared() {
        static Offscreen o = [] {
            Offscreen made;
            std::string error;
            made.context = engine::OffscreenContext::create(error);
            if (made.context) made.renderer = engine::GlRenderer::create({}, error);
            if (!made.renderer) throw std::runtime_error(error);
            return made;
        }();
        return o;
    }
};

}  // namespace venue::bench
