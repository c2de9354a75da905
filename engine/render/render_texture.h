#pragma once

#include <memory>

#include "engine/core/object.h"

namespace engine {

// An offscreen picture a camera can draw into instead of the screen: colour plus a depth buffer.
// Made and owned by the renderer (RenderPipeline::getTemporary); others hold Ref<RenderTexture>,
// which reads as empty once it is released.
class RenderTexture : public Object {
public:
    // What the backend keeps for it (its framebuffer); opaque to everyone else.
    struct Backing {
        virtual ~Backing() = default;
    };

    RenderTexture(int width, int height, int depthBits, std::unique_ptr<Backing> backing)
        : width_(width), height_(height), depthBits_(depthBits), backing_(std::move(backing)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depthBits_; }
    Backing* backing() const { return backing_.get(); }

private:
    int width_, height_, depthBits_;
    std::unique_ptr<Backing> backing_;
};

}  // namespace engine
