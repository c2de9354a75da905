/*
 * Creates an offscreen GL context, then a renderer on it, and publishes the renderer through the
 * platform until the view is destroyed. If a step of open() fails, the partly filled view is
 * destroyed, and the platform has not been touched yet.
 */
#include "apps/venue/offscreen_view.h"

#include "apps/venue/install_layout.h"
#include "engine/core/platform.h"
#include "engine/core/scene.h"

namespace venue {

engine::Result<std::unique_ptr<OffscreenView>> OffscreenView::open(engine::Platform& platform) {
    std::unique_ptr<OffscreenView> view(new OffscreenView());
    auto context = engine::OffscreenContext::create();
    if (!context) return context.status();
    view->context_ = std::move(*context);
    auto renderer = engine::GlRenderer::create({InstallLayout::fontPath()});
    if (!renderer) return renderer.status();
    view->renderer_ = std::move(*renderer);
    view->platform_ = &platform;
    platform.render = view->renderer_.get();
    return view;
}

OffscreenView::~OffscreenView() {
    // platform_ is null if open() failed early. The pointer is cleared only if it is still this
    // view's renderer, so another one set meanwhile stays.
    if (platform_ && platform_->render == renderer_.get()) platform_->render = nullptr;
    renderer_.reset();  // while its context is still current
}

engine::Status OffscreenView::writeScreenshot(engine::Scene& scene, const std::string& path,
                                              int width, int height) {
    // Checked before drawing, so an oversized picture ends in a message that names the limit.
    if (width < 1 || height < 1 || width > renderer_->maxTargetSize() ||
        height > renderer_->maxTargetSize())
        return engine::Status::failure(
            path + ": a picture of " + std::to_string(width) + "x" + std::to_string(height) +
            " is beyond this device's limit of " + std::to_string(renderer_->maxTargetSize()));
    return engine::writePng(path, renderer_->renderImage(scene, width, height));
}

}  // namespace venue
