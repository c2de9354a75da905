/*
 * Turns one key press into a series of pictures by handing work from a routine to the renderer's
 * end-of-camera callback. For each resolution the routine gives the main camera a temporary render
 * target and raises takeScreenshotOnNextFrame; captureStep then lowers the flag, reads the pixels
 * back, writes the PNG and releases the target. The two halves share target_, the flag and
 * ssCount, and the number rises only after the last resolution, so the pictures of one press carry
 * the same number.
 */
#include "tools/screenshot_taker.h"

#include "engine/camera/camera.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/render/png_file.h"
#include "engine/render/render_pipeline.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/preference_store.h"

namespace venue {
namespace {

constexpr float kCaptureInterval = 0.2f;
constexpr int kDepthBits = 16;

std::string sizeName(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

void ScreenshotTaker::onStart() {
    myCamera = engine::Camera::main(scene());
    engine::PreferenceStore* prefs = scene().platform().prefs;
    if (!prefs) return;
    // The fallback 0 marks a missing key. Numbering starts at 1, so a stored count is not mistaken
    // for it.
    const int stored = prefs->getInt(kCountKey, 0);
    if (stored == 0)
        prefs->setInt(kCountKey, ssCount);  // never stored
    else
        ssCount = stored;
}

void ScreenshotTaker::onEnable() {
    engine::RenderPipeline* pipeline = scene().platform().render;
    // A handler id other than 0 means already subscribed; a second subscription would call
    // captureStep twice per camera.
    if (!pipeline || handlerId_ != 0) return;
    // The handler holds a Ref instead of a bare this, so a call after the component is destroyed
    // finds it empty and does nothing.
    handlerId_ = pipeline->addEndCameraRenderingHandler(
        [self = engine::Ref<ScreenshotTaker>(this)](engine::Camera& camera) {
            if (self) self->captureStep(camera);
        });
}

void ScreenshotTaker::onDisable() {
    if (engine::RenderPipeline* pipeline = scene().platform().render; pipeline && handlerId_)
        pipeline->removeEndCameraRenderingHandler(handlerId_);
    // Back to 0, so that the next onEnable subscribes again.
    handlerId_ = 0;
    releaseTarget();
}

void ScreenshotTaker::onUpdate() {
    if (!scene().platform().input.keyDown(ssKey)) return;
    OpenFolders();  // on every press, even while a capture runs
    // The flag stays up until the new number is stored, so a press during a series cannot start a
    // second one under the same number.
    if (!coroutineControl) startRoutine(TakeScreenshotCoroutine());
}

std::string ScreenshotTaker::folderFor(int width, int height) const {
    return scene().platform().dataPath + "/Screenshots/" + sizeName(width, height);
}

bool ScreenshotTaker::usable(int width, int height) const {
    const engine::RenderPipeline* pipeline = scene().platform().render;
    const int limit = pipeline ? pipeline->maxTargetSize() : 0;
    // Without a renderer only the lower bound counts, so OpenFolders still makes the folders in a
    // run that draws nothing.
    return width > 0 && height > 0 && (!pipeline || (width <= limit && height <= limit));
}

void ScreenshotTaker::OpenFolders() {
    engine::Log& log = scene().platform().log;
    const std::string root = engine::joinPath(scene().platform().dataPath, "Screenshots");
    if (!engine::directoryExists(root))
        if (const engine::Status made = engine::createDirectories(root); !made)
            log.warning("screenshots: " + made.message());
    for (const engine::Vec2& r : Resolutions) {
        const int w = static_cast<int>(r.x), h = static_cast<int>(r.y);
        if (!usable(w, h)) continue;  // warned about when its turn comes
        const std::string folder = folderFor(w, h);
        if (engine::directoryExists(folder)) continue;
        if (const engine::Status made = engine::createDirectories(folder); !made)
            log.warning("screenshots: " + made.message());
    }
}

engine::Routine ScreenshotTaker::TakeScreenshotCoroutine() {
    coroutineControl = true;
    for (const engine::Vec2& r : Resolutions) {
        TakeScreenShot(static_cast<int>(r.x), static_cast<int>(r.y));
        // The wait also follows the last resolution: captureStep reads ssCount when it names the
        // file, so the last picture needs time to be written before the number moves on.
        co_await engine::wait(kCaptureInterval);
    }
    ++ssCount;
    if (engine::PreferenceStore* prefs = scene().platform().prefs)
        prefs->setInt(kCountKey, ssCount);
    coroutineControl = false;
}

void ScreenshotTaker::TakeScreenShot(int width, int height) {
    engine::Log& log = scene().platform().log;
    engine::RenderPipeline* pipeline = scene().platform().render;
    if (!usable(width, height)) {
        log.warning("screenshots: skipped " + sizeName(width, height) +
                    ": each side must be 1 to " +
                    std::to_string(pipeline ? pipeline->maxTargetSize() : 0) + " pixels");
        return;
    }
    if (!pipeline || !myCamera) {
        log.warning("screenshots: nothing is drawn in this run, so no " + sizeName(width, height) +
                    " picture");
        return;
    }
    releaseTarget();  // a request the renderer never served
    target_ = pipeline->getTemporary(width, height, kDepthBits);
    if (!target_) {
        log.warning("screenshots: the renderer has no " + sizeName(width, height) + " target");
        return;
    }
    myCamera->targetTexture = target_;
    takeScreenshotOnNextFrame = true;
}

void ScreenshotTaker::captureStep(engine::Camera&) {
    if (!takeScreenshotOnNextFrame) return;
    // Lowered before the checks below, so a request that cannot be served is dropped and not tried
    // again at the next camera.
    takeScreenshotOnNextFrame = false;
    engine::RenderPipeline* pipeline = scene().platform().render;
    engine::RenderTexture* target = myCamera ? myCamera->targetTexture.get() : nullptr;
    if (!pipeline || !target) return;
    // The size comes from the target itself, so folder and picture agree: a 1920 by 1080 target
    // with ssCount 3 ends up as Screenshots/1920x1080/3.png.
    const int w = target->width(), h = target->height();
    const engine::PixelImage image = pipeline->readPixels(0, 0, w, h);
    const std::string path = folderFor(w, h) + "/" + std::to_string(ssCount) + ".png";
    const engine::Status written = engine::writePng(path, image);
    if (written)
        scene().platform().log.info("Saved Screenshot");
    else
        scene().platform().log.warning("screenshots: " + written.message());
    releaseTarget();
}

void ScreenshotTaker::releaseTarget() {
    // The camera lets go of the texture before it is returned to the pipeline, and only if it
    // still holds this one; a target set by other code stays.
    if (myCamera && myCamera->targetTexture == target_.get()) myCamera->targetTexture.reset();
    if (engine::RenderPipeline* pipeline = scene().platform().render)
        pipeline->releaseTemporary(target_);
    target_.reset();
}

void ScreenshotTaker::declareFields(engine::Fields<ScreenshotTaker>& f) {
    f.add("ssKey", &ScreenshotTaker::ssKey).add("Resolutions", &ScreenshotTaker::Resolutions);
}

}  // namespace venue
