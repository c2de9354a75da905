#include "apps/venue/offscreen_view.h"

#include "engine/core/platform.h"
#include "engine/core/scene.h"

namespace venue {

std::unique_ptr<OffscreenView> OffscreenView::open(engine::Platform& platform, std::string& error) {
    std::unique_ptr<OffscreenView> view(new OffscreenView());
    view->context_ = engine::OffscreenContext::create(error);
    if (!view->context_) return nullptr;
    view->renderer_ = engine::GlRenderer::create({}, error);
    if (!view->renderer_) return nullptr;
    view->platform_ = &platform;
    platform.render = view->renderer_.get();
    return view;
}

OffscreenView::~OffscreenView() {
    if (platform_ && platform_->render == renderer_.get()) platform_->render = nullptr;
    renderer_.reset();  // while its context is still current
}

engine::WriteResult OffscreenView::writeScreenshot(engine::Scene& scene, const std::string& path,
                                                   int width, int height) {
    if (width < 1 || height < 1 || width > renderer_->maxTargetSize() ||
        height > renderer_->maxTargetSize())
        return engine::Status::failure(
            path + ": a picture of " + std::to_string(width) + "x" + std::to_string(height) +
            " is beyond this device's limit of " + std::to_string(renderer_->maxTargetSize()));
    return engine::writePng(path, renderer_->renderImage(scene, width, height));
}

}  // namespace venue
