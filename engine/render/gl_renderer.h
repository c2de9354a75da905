#pragma once

#include <memory>
#include <string>

#include "engine/core/result.h"
#include "engine/render/pixel_image.h"
#include "engine/render/render_pipeline.h"

namespace engine {

class Scene;

// What a frame cost: GL draw calls, and what they drew.
struct RenderStats {
    int drawCalls = 0;  // the shadow map's included
    int shadowCasters = 0;
    int meshInstances = 0;
    int modelInstances = 0;  // model primitives drawn, summed over their instances
    int shadows = 0;
    int uiVertices = 0;
    int particles = 0;
};

// Draws a scene with OpenGL ES 3.0 on the context current when it is created (a window's, or an
// OffscreenContext's). It reads the scene and never changes what the game reads: the screen
// size it lays screen canvases out for is put back after each frame.
//
// A frame: the main camera (Camera::main) draws into its targetTexture if it has one, else into
// the screen. Cleared to the camera's background colour; then every active MeshRenderer in its
// material's base colour, lit by the scene's DirectionalLight (instanced: one draw call per mesh
// and material, however many renderers share them), materials with alpha below 1 after the
// opaque ones, blended; shadows as the options say; then the particles of every ParticleEmitter
// (stepped to the scene's time here, one draw call per emitter material); then world canvases,
// far ones first;
// then screen canvases by sortingOrder, laid out for the target's size. Without a main camera
// only the screen canvases are drawn, on black. End-of-camera handlers run after the camera has
// drawn, with its target still active.
//
// Images: sprite "" (a plain rectangle), "Circle", "Ring" or "RoundedRect", each in its colour,
// filled horizontally, vertically or radially when the image is Filled. Text: the font given at
// creation, centred in its rectangle.
//
// Shadows: with ShadowQuality::Map every opaque renderer that casts shadows is first drawn into
// the sun's shadow map (fitted to what the camera sees), and lit surfaces test against it with
// soft edges; BlobShadows are not drawn. ShadowQuality::Blob, the low setting for slow devices,
// draws no map and puts the BlobShadows on the ground instead.
class GlRenderer : public RenderPipeline {
public:
    enum class ShadowQuality { Blob, Map };
    struct Options {
        // A TrueType font for every Text (Debian's fonts-dejavu-core).
        std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        ShadowQuality shadows = ShadowQuality::Map;
        int shadowMapSize = 1024;     // texels a side, clamped to the device's texture limit
        float shadowStrength = 0.8f;  // how much of the sun a shadow takes away
    };

    // Fails with a message when there is no ES 3.0 context or the font cannot be read.
    static Result<std::unique_ptr<GlRenderer>> create(const Options& options);
    ~GlRenderer() override;

    // The main camera's frame; "the screen" is the current context's own framebuffer of this
    // size (a window's).
    RenderStats renderFrame(Scene& scene, int screenWidth, int screenHeight);
    // Only a main camera that draws into a texture (a capture under way); the screen is left
    // alone. Used by runs without a screen.
    RenderStats renderTargets(Scene& scene);
    // The frame drawn offscreen at this size (clamped to 1..maxTargetSize()) and read back;
    // the camera's targetTexture is ignored.
    PixelImage renderImage(Scene& scene, int width, int height, RenderStats* stats = nullptr);

    // Only the scene's screen canvases, laid out for this size and drawn over the picture the
    // last frame left in its target (the screen after renderFrame, the read-back picture after
    // renderImage), without clearing it: for what a shell shows over the game, such as a
    // message, from a scene of its own.
    RenderStats renderOverlay(Scene& scene, int width, int height);

    // The next frames' shadows.
    void setShadowQuality(ShadowQuality quality);
    ShadowQuality shadowQuality() const;

    int addEndCameraRenderingHandler(CameraHandler handler) override;
    void removeEndCameraRenderingHandler(int id) override;
    Ref<RenderTexture> getTemporary(int width, int height, int depthBits) override;
    void releaseTemporary(const Ref<RenderTexture>& texture) override;
    int maxTargetSize() const override;
    PixelImage readPixels(int x, int y, int width, int height) override;

private:
    struct Impl;
    GlRenderer();
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
