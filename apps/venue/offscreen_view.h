#pragma once

#include <memory>
#include <string>

#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/png_file.h"

namespace engine {
struct Platform;
class Scene;
}  // namespace engine

namespace venue {

// Drawing without a window: an offscreen GL context and a renderer on it, offered to the
// scene's components as the platform's renderer while it lives. Only runs that take pictures
// open one, so other headless runs need no GL at all.
class OffscreenView {
public:
    // Fails with a message when the machine offers no offscreen GL.
    static engine::Result<std::unique_ptr<OffscreenView>> open(engine::Platform& platform);
    ~OffscreenView();

    engine::GlRenderer& renderer() { return *renderer_; }
    // Draws the scene at width x height and writes it as a PNG.
    [[nodiscard]] engine::Status writeScreenshot(engine::Scene& scene, const std::string& path,
                                                 int width, int height);

private:
    OffscreenView() = default;

    engine::Platform* platform_ = nullptr;
    std::unique_ptr<engine::OffscreenContext> context_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};

}  // namespace venue
