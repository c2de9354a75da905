#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/render/pixel_image.h"
#include "engine/render/render_texture.h"

namespace engine {

class Camera;

// What components may ask of the renderer, reached as Platform::render (null in headless runs
// that draw nothing, so a component must cope without it).
// - End-of-camera handlers run on the main thread right after a camera has drawn, while its
//   target is still the active one, so readPixels() reads what it drew.
// - Temporary targets are sized 1..maxTargetSize() on each side; any other size gives an empty
//   handle. Released targets read as empty; release of an empty handle does nothing.
class RenderPipeline {
public:
    using CameraHandler = std::function<void(Camera&)>;

    virtual ~RenderPipeline() = default;

    // Returns an id for removal; handlers run in the order added.
    virtual int addEndCameraRenderingHandler(CameraHandler handler) = 0;
    virtual void removeEndCameraRenderingHandler(int id) = 0;

    virtual Ref<RenderTexture> getTemporary(int width, int height, int depthBits) = 0;
    virtual void releaseTemporary(const Ref<RenderTexture>& texture) = 0;
    // The largest side a render target may have on this device.
    virtual int maxTargetSize() const = 0;

    // The rectangle (x, y from the lower left, w x h) of the active render target; pixels
    // outside it read as transparent black.
    virtual PixelImage readPixels(int x, int y, int width, int height) = 0;
};

}  // namespace engine
