/*
 * Draws a scene through its main camera with OpenGL ES 3. A draw list is gathered on the CPU, then
 * the shadow map, models, opaque meshes, blended layers and screen UI are drawn in that order.
 * renderFrame, renderTargets and renderImage choose the target and meet in drawCamera, which ends
 * by running the registered handlers. Each draw records its framebuffer and size as the active
 * target, which renderOverlay draws over and readPixels reads. The GL context must be current for
 * all GL work, and create() hands out a renderer only once init has succeeded.
 */
#include "engine/render/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <utility>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/scene.h"
#include "engine/render/driver_allocations.h"
#include "engine/render/impl/draw_list.h"
#include "engine/render/impl/gl_shaders.h"
#include "engine/render/impl/glyph_atlas.h"
#include "engine/render/impl/instanced_quad.h"
#include "engine/render/impl/mesh_programs.h"
#include "engine/render/impl/model_drawer.h"
#include "engine/render/impl/particle_drawer.h"
#include "engine/render/impl/primitive_meshes.h"
#include "engine/render/impl/shadow_map.h"

namespace engine {
namespace {

using render::DrawList;
using render::MeshBatch;
using render::UiVertices;

// A batch's mesh value indexes the mesh array directly, so it must stay within 0 to 5.
constexpr int kMeshKinds = 6;

struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
};

// A colour and depth target of one size.
struct Framebuffer {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    // Leaves the new framebuffer bound, so a caller that needs the old binding must restore it, as
    // getTemporary does. The names are overwritten, so a struct already in use needs destroy()
    // first. After a false result the GL objects still exist and wait for destroy().
    bool create(int w, int h, int depthBits) {
        width = w;
        height = h;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        // Two depth formats are on offer: 16 or less gives 16 bits, while 17 or 32 gives 24.
        glRenderbufferStorage(GL_RENDERBUFFER,
                              depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // Resetting the struct zeroes names and size, so a second call deletes nothing and renderImage
    // sees that the target must be built again.
    void destroy() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        *this = {};
    }
};

// Ties the framebuffer's life to the RenderTexture that owns this backing, so erasing the texture
// also deletes the GL objects.
struct TargetBacking : RenderTexture::Backing {
    Framebuffer framebuffer;
    ~TargetBacking() override { framebuffer.destroy(); }
};

// Sets the platform's screen size for the layout of one frame and puts it back afterwards.
class ScreenSizeOverride {
public:
    // The old size is saved in the initialiser list, before the body overwrites it.
    ScreenSizeOverride(Input& input, int width, int height)
        : input_(input), saved_(input.screenSize()) {
        input.setScreenSize({static_cast<float>(width), static_cast<float>(height)});
    }
    ~ScreenSizeOverride() { input_.setScreenSize(saved_); }

private:
    Input& input_;
    Vec2 saved_;
};

}  // namespace

struct GlRenderer::Impl {
    render::MeshPrograms meshPrograms;
    GLuint shadowProgram = 0, uiProgram = 0;
    // GL ignores writes to location -1, so a uniform the program lacks is skipped without an
    // error.
    GLint shadowViewProjection = -1;
    GLint uiProjection = -1, uiAtlas = -1;
    std::array<GpuMesh, kMeshKinds> meshes;
    GLuint instanceBuffer = 0;
    render::InstancedQuad blobQuad;
    GLuint uiVao = 0, uiBuffer = 0;
    GLuint atlasTexture = 0;
    std::unique_ptr<render::GlyphAtlas> atlas;
    render::ShadowMap shadowMap;
    ShadowQuality shadowQuality = ShadowQuality::Map;
    float shadowStrength = 0.8f;
    render::ModelDrawer models;
    render::ParticleDrawer particleDrawer;
    render::ParticleList particles;  // this camera's, gathered with its draw list

    Framebuffer offscreen;  // the "screen" of renderImage
    // Owns the textures that getTemporary hands out as Refs; erasing an entry destroys the
    // texture.
    std::vector<std::unique_ptr<RenderTexture>> temporaries;
    std::vector<std::pair<int, CameraHandler>> handlers;
    int nextHandlerId = 1;
    GLint maxSize = 0;
    // The target drawn last, which readPixels reads.
    GLuint activeFbo = 0;
    // Bounds for readPixels; 0 by 0 means that there is nothing to read.
    int activeWidth = 0, activeHeight = 0;

    Impl() = default;
    // A copy would hold the same raw GL names, and both destructors would delete them.
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl();

    Status init(const Options& options);
    void uploadMeshes();
    RenderStats drawCamera(Scene& scene, Camera* camera, GLuint fbo, int width, int height);
    void draw(const DrawList& list, GLuint fbo, int width, int height, RenderStats& stats);
    void drawMeshes(const std::vector<MeshBatch>& batches, const DrawList& list,
                    RenderStats& stats);
    void drawBatch(const MeshBatch& batch);
    void drawShadowMap(const DrawList& list, RenderStats& stats);
    void drawShadows(const DrawList& list, RenderStats& stats);
    void drawUi(const UiVertices& ui, const glm::mat4& projection, RenderStats& stats);
    void runHandlers(Camera& camera);
};

// The members that own GL objects (programs, shadow map, drawers) release their own. A program
// in use would only be marked for deletion, so none is left in use.
GlRenderer::Impl::~Impl() {
    glUseProgram(0);
    for (GpuMesh& m : meshes) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vertices) glDeleteBuffers(1, &m.vertices);
        if (m.indices) glDeleteBuffers(1, &m.indices);
    }
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (uiVao) glDeleteVertexArrays(1, &uiVao);
    if (uiBuffer) glDeleteBuffers(1, &uiBuffer);
    if (atlasTexture) glDeleteTextures(1, &atlasTexture);
    if (shadowProgram) glDeleteProgram(shadowProgram);
    if (uiProgram) glDeleteProgram(uiProgram);
    temporaries.clear();
    offscreen.destroy();
}

// Each step returns its failure at once and leaves what was made so far to the destructor. The
// context test comes first because the GL calls below need one.
Status GlRenderer::Impl::init(const Options& options) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) return Status::failure("no OpenGL ES context is current");
    Result<std::unique_ptr<render::GlyphAtlas>> font = render::GlyphAtlas::load(options.fontPath);
    if (!font) return font.status();
    atlas = std::move(*font);
    if (Status s = meshPrograms.build(); !s) return s;
    const Result<GLuint> shadow =
        render::buildProgram(render::kShadowVertexShader, render::kShadowFragmentShader);
    if (!shadow) return shadow.status();
    shadowProgram = *shadow;
    const Result<GLuint> ui =
        render::buildProgram(render::kUiVertexShader, render::kUiFragmentShader);
    if (!ui) return ui.status();
    uiProgram = *ui;
    if (Status s = models.init(); !s) return s;
    if (Status s = particleDrawer.init(); !s) return s;
    shadowViewProjection = glGetUniformLocation(shadowProgram, "uViewProjection");
    uiProjection = glGetUniformLocation(uiProgram, "uProjection");
    uiAtlas = glGetUniformLocation(uiProgram, "uAtlas");

    GLint renderbuffer = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // GL gives the viewport limit as a width and a height, so the least of three numbers bounds
    // both sides of a target: 16384 with {16384, 8192} gives 8192.
    maxSize = std::min({renderbuffer, viewport[0], viewport[1]});
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    shadowQuality = options.shadows;
    shadowStrength = std::clamp(options.shadowStrength, 0.0f, 1.0f);
    // The upper bound is raised to 16 if need be, since clamp is undefined when its bounds cross.
    // With a texture limit of 4096, a request of 100000 gives 4096 and a request of 4 gives 16.
    if (Status s =
            shadowMap.create(std::clamp(options.shadowMapSize, 16, std::max(maxTexture, 16)));
        !s)
        return s;

    glGenBuffers(1, &instanceBuffer);
    uploadMeshes();

    blobQuad.create({4, 1});  // x, y, z, radius; opacity: one blob shadow an instance

    // UI: one stream of triangles.
    glGenVertexArrays(1, &uiVao);
    glBindVertexArray(uiVao);
    glGenBuffers(1, &uiBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    const GLsizei uiStride = UiVertices::kFloatsPerVertex * sizeof(float);
    // Floats per attribute: the offsets run 0, 3, 5, 7, 11 and the sum is 15. They must agree with
    // kFloatsPerVertex and with locations 0 to 4 of the UI shader.
    const int sizes[] = {3, 2, 2, 4, 4};
    int offset = 0;
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(
            i, sizes[i], GL_FLOAT, GL_FALSE, uiStride,
            reinterpret_cast<void*>(static_cast<uintptr_t>(offset) * sizeof(float)));
        offset += sizes[i];
    }
    glBindVertexArray(0);

    glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // The atlas has one byte a pixel; at the default alignment of 4, rows whose length is not a
    // multiple of 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, render::GlyphAtlas::kSize, render::GlyphAtlas::kSize, 0,
                 GL_RED, GL_UNSIGNED_BYTE, atlas->pixels().data());
    // No mipmaps are uploaded. The default minifying filter needs them, and the texture would
    // count as incomplete without this line.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL keeps an error until it is asked for, so one check at the end covers the whole run of
    // calls above.
    if (glGetError() != GL_NO_ERROR)
        return Status::failure("OpenGL ES refused the renderer's buffers or textures");
    return Status::success();
}

// Builds one vertex array per primitive kind. A vertex is read as two groups of three floats, the
// second starting at byte 12, so MeshVertex must keep that layout.
void GlRenderer::Impl::uploadMeshes() {
    for (int kind = 0; kind < kMeshKinds; ++kind) {
        const render::MeshData data = render::buildPrimitive(static_cast<MeshRenderer::Mesh>(kind));
        GpuMesh& m = meshes[static_cast<size_t>(kind)];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(render::MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(render::MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(render::MeshVertex),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glGenBuffers(1, &m.indices);
        // The index buffer binding is part of the vertex array's state, so it has to be made while
        // m.vao is bound; drawBatch then gets it by binding the vertex array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        // The per-instance matrices come from the instance buffer, pointed at per batch.
        for (GLuint a = 2; a <= 8; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    // Unbound so that a later index buffer binding cannot change the last mesh's vertex array.
    glBindVertexArray(0);
}

// Uploads one batch's instances and draws them in a single call. Program, uniforms and counters
// are left to the caller, which lets the shadow pass and the colour passes share it.
void GlRenderer::Impl::drawBatch(const MeshBatch& batch) {
    const GpuMesh& m = meshes[static_cast<size_t>(batch.mesh)];
    const GLsizei stride = MeshBatch::kFloatsPerInstance * sizeof(float);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Replacing the whole store lets the driver hand out fresh memory instead of waiting for an
    // earlier draw that still reads the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.instances.size() * sizeof(float)),
                 batch.instances.data(), GL_STREAM_DRAW);
    // An instance starts with 16 floats in four columns; column 2 begins at byte 2 * 4 * 4 = 32.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(
            2 + c, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(static_cast<uintptr_t>(c) * 4 * sizeof(float)));
    // The next nine floats are three columns starting at floats 16, 19 and 22, so an instance must
    // hold at least 25 floats.
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(
            6 + c, 3, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>((16 + static_cast<uintptr_t>(c) * 3) * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, batch.count());
}

// Draws depth as seen from the light, for opaque batches and models only; transparent batches are
// not passed here. It has to run before the colour passes, which sample the result.
void GlRenderer::Impl::drawShadowMap(const DrawList& list, RenderStats& stats) {
    if (shadowQuality != ShadowQuality::Map || (list.opaque.empty() && list.models.batches.empty()))
        return;
    shadowMap.begin(list.lightViewProjection);
    for (const MeshBatch& batch : list.opaque) {
        // Such a batch is left out of the map but still drawn in colour by drawMeshes.
        if (!batch.castsShadows) continue;
        drawBatch(batch);
        ++stats.drawCalls;
        stats.shadowCasters += batch.count();
    }
    // The model drawer is given the light's matrix and returns its number of draw calls, whereas
    // drawBatch leaves counting to this method.
    stats.drawCalls += models.drawDepth(list.models, list.lightViewProjection);
    for (const render::ModelBatch& b : list.models.batches) stats.shadowCasters += b.count();
    shadowMap.end();
}

// Serves the opaque and the transparent pass alike: blending and depth writes are as draw() set
// them, and batches are drawn in the order given.
void GlRenderer::Impl::drawMeshes(const std::vector<MeshBatch>& batches, const DrawList& list,
                                  RenderStats& stats) {
    if (batches.empty()) return;
    const bool shadows = shadowQuality == ShadowQuality::Map;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap.texture());
    const render::MeshProgram* current = nullptr;
    for (const MeshBatch& batch : batches) {
        const render::MeshProgram& p = meshPrograms.get(batch.surface, shadows);
        // Uniform values belong to a program, so the frame-wide ones are set only when it changes:
        // batches using programs A, A, B run this block twice. Programs are compared by address,
        // so get() must return a reference to a lasting object, not to a temporary.
        if (&p != current) {
            current = &p;
            glUseProgram(p.id);
            glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(list.viewProjection));
            glUniformMatrix4fv(p.lightViewProjection, 1, GL_FALSE,
                               glm::value_ptr(list.lightViewProjection));
            glUniform3fv(p.toLight, 1, glm::value_ptr(list.toLight));
            glUniform3fv(p.lightColor, 1, glm::value_ptr(list.lightColor));
            glUniform3fv(p.ambientColor, 1, glm::value_ptr(list.ambientColor));
            glUniform3fv(p.groundColor, 1, glm::value_ptr(list.groundColor));
            glUniform1i(p.shadowMap, 1);
            glUniform1f(p.shadowStrength, shadowStrength);
            // The width of one texel in texture coordinates: 1/2048 for a map of size 2048.
            glUniform1f(p.shadowTexel, 1.0f / static_cast<float>(shadowMap.size()));
        }
        const Color &c = batch.color, &pattern = batch.patternColor, &line = batch.lineColor;
        glUniform4f(p.color, c.r, c.g, c.b, c.a);
        glUniform4f(p.patternColor, pattern.r, pattern.g, pattern.b, pattern.a);
        glUniform4f(p.lineColor, line.r, line.g, line.b, line.a);
        drawBatch(batch);
        ++stats.drawCalls;
        stats.meshInstances += batch.count();
    }
    // Back to unit 0, so that a later texture binding that names no unit does not replace the
    // shadow map on unit 1.
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::Impl::drawShadows(const DrawList& list, RenderStats& stats) {
    // Blobs are drawn only in Blob quality, when no shadow map is made, so the two kinds never
    // darken the same ground together.
    if (shadowQuality != ShadowQuality::Blob || list.shadows.count() == 0) return;
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(shadowViewProjection, 1, GL_FALSE, glm::value_ptr(list.viewProjection));
    blobQuad.draw(list.shadows.blobs, list.shadows.count());
    ++stats.drawCalls;
    stats.shadows += list.shadows.count();
}

// Draws world and screen UI alike; only the projection and the caller's depth test differ. Both
// kinds share one buffer, refilled on each call.
void GlRenderer::Impl::drawUi(const UiVertices& ui, const glm::mat4& projection,
                              RenderStats& stats) {
    if (ui.vertexCount() == 0) return;
    glUseProgram(uiProgram);
    glUniformMatrix4fv(uiProjection, 1, GL_FALSE, glm::value_ptr(projection));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glUniform1i(uiAtlas, 0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.data.size() * sizeof(float)),
                 ui.data.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, ui.vertexCount());
    ++stats.drawCalls;
    stats.uiVertices += ui.vertexCount();
}

void GlRenderer::Impl::draw(const DrawList& list, GLuint fbo, int width, int height,
                            RenderStats& stats) {
    // The driver may start its worker threads on the first draw and keep them to the end.
    const DriverAllocations driver;
    glDisable(GL_CULL_FACE);  // the scene's mirror turns windings round; shapes are closed anyway
    models.uploadPalette(list.models);  // for both passes
    drawShadowMap(list, stats);
    // The shadow pass has its own target, so the framebuffer and viewport for the colour passes
    // are set after it.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    activeFbo = fbo;
    activeWidth = width;
    activeHeight = height;
    glViewport(0, 0, width, height);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1);
    glClearDepthf(1);
    // glClear obeys the depth mask; with writes off, the old depth values would survive the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Models (figures, props) before the primitives, whose ground comes last (see the draw
    // list's order): the depth test then spares the floor under them.
    render::ModelDrawer::Shadows sun;
    if (shadowQuality == ShadowQuality::Map) {
        sun.texture = shadowMap.texture();
        sun.lightViewProjection = list.lightViewProjection;
        sun.strength = shadowStrength;
        sun.texel = 1.0f / static_cast<float>(shadowMap.size());
    }
    stats.drawCalls += models.draw(list.models, list.viewProjection,
                                   {list.toLight, list.lightColor, list.ambientColor}, sun);
    for (const render::ModelBatch& b : list.models.batches) stats.modelInstances += b.count();
    drawMeshes(list.opaque, list, stats);

    // Blended layers keep the target opaque, so read-back pictures have no holes.
    glEnable(GL_BLEND);
    // Alpha has its own factors: a source alpha of 0.25 over 1 gives 0.25 + 0.75 = 1. The colour
    // factors would give 0.0625 + 0.75 = 0.8125 and leave the target partly transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by opaque ones but write no depth, so they do not cut out
    // others drawn after them.
    glDepthMask(GL_FALSE);
    drawShadows(list, stats);
    drawMeshes(list.transparent, list, stats);
    particleDrawer.draw(particles, list.viewProjection, stats);
    drawUi(list.worldUi, list.viewProjection, stats);

    glDisable(GL_DEPTH_TEST);
    // One unit is one pixel and y grows upwards: in an 800 by 600 target, (800, 600) is the top
    // right corner.
    const glm::mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    drawUi(list.screenUi, pixels, stats);
    // The next frame's shadow pass runs before draw() turns depth writes on itself, so they must
    // not be left off here.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// The camera may be null: a list is still gathered and drawn, but without particles and without
// calling handlers.
RenderStats GlRenderer::Impl::drawCamera(Scene& scene, Camera* camera, GLuint fbo, int width,
                                         int height) {
    RenderStats stats;
    DrawList list;
    {
        // Layout takes the screen size from the platform's input, so the target's size is put
        // there while the list is gathered. The scope ends before drawing, so handlers see the
        // real size again.
        ScreenSizeOverride screen(scene.platform().input, width, height);
        list = render::gatherDrawList(scene, camera, width, height, atlas.get(), shadowMap.size());
    }
    // draw() reads this member, so it is replaced first, by an empty list if need be; otherwise
    // the previous camera's particles would appear again.
    particles = camera ? render::gatherParticles(scene, camera) : render::ParticleList{};
    draw(list, fbo, width, height, stats);
    if (camera) runHandlers(*camera);
    return stats;
}

// Handlers run in order of registration, after the target is drawn, so they may call readPixels.
// Because a copy is walked, one removed by an earlier handler is still called this time, and one
// added starts with the next camera.
void GlRenderer::Impl::runHandlers(Camera& camera) {
    const auto copy = handlers;  // a handler may remove itself
    for (const auto& [id, handler] : copy) handler(camera);
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
GlRenderer::~GlRenderer() = default;

// Construction and init are separate because a constructor cannot return a Status. When init
// fails, r goes out of scope and releases what was made.
Result<std::unique_ptr<GlRenderer>> GlRenderer::create(const Options& options) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (Status s = r->impl_->init(options); !s) return s;
    return r;
}

// A main camera with a target texture draws at that texture's size and ignores the screen
// arguments. Otherwise framebuffer 0 is drawn, with each side at least 1 so that a 0 by 0 window
// does not lead to division by zero.
RenderStats GlRenderer::renderFrame(Scene& scene, int screenWidth, int screenHeight) {
    Camera* camera = Camera::main(scene);
    if (camera && camera->targetTexture) {
        RenderTexture& t = *camera->targetTexture;
        // The cast holds only for textures backed by a TargetBacking, such as those from
        // getTemporary.
        auto* backing = static_cast<TargetBacking*>(t.backing());
        return impl_->drawCamera(scene, camera, backing->framebuffer.fbo, t.width(), t.height());
    }
    return impl_->drawCamera(scene, camera, 0, std::max(screenWidth, 1), std::max(screenHeight, 1));
}

RenderStats GlRenderer::renderTargets(Scene& scene) {
    Camera* camera = Camera::main(scene);
    if (!camera || !camera->targetTexture) return {};
    // The camera has a target texture at this point, so the zero sizes are not used.
    return renderFrame(scene, 0, 0);
}

// Draws into the renderer's own offscreen target even when the main camera has a target texture.
// The size is clamped, so the picture may be smaller than asked for.
PixelImage GlRenderer::renderImage(Scene& scene, int width, int height, RenderStats* stats) {
    const int max = maxTargetSize();
    width = std::clamp(width, 1, max);
    height = std::clamp(height, 1, max);
    Framebuffer& screen = impl_->offscreen;
    // The target is kept between calls and rebuilt only when the size changes.
    if (screen.width != width || screen.height != height) {
        screen.destroy();
        if (!screen.create(width, height, 24)) return {};
    }
    const RenderStats s = impl_->drawCamera(scene, Camera::main(scene), screen.fbo, width, height);
    if (stats) *stats = s;
    // A handler run by drawCamera may have drawn elsewhere, so the active target is set again
    // before reading.
    glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
    impl_->activeFbo = screen.fbo;
    impl_->activeWidth = width;
    impl_->activeHeight = height;
    return readPixels(0, 0, width, height);
}

// Adds the screen UI on top of what the active target already holds: nothing is cleared, no
// handler runs and the active size stays as it was. Layout follows the width and height given
// here.
RenderStats GlRenderer::renderOverlay(Scene& scene, int width, int height) {
    RenderStats stats;
    width = std::max(width, 1);
    height = std::max(height, 1);
    DrawList list;
    {
        ScreenSizeOverride screen(scene.platform().input, width, height);
        list = render::gatherDrawList(scene, nullptr, width, height, impl_->atlas.get(),
                                      impl_->shadowMap.size());
    }
    const DriverAllocations driver;
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->activeFbo);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const glm::mat4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    impl_->drawUi(list.screenUi, pixels, stats);
    glBindVertexArray(0);
    return stats;
}

// init creates the shadow map whatever the quality, so a switch needs no GL work and shows in the
// next draw.
void GlRenderer::setShadowQuality(ShadowQuality quality) {
    impl_->shadowQuality = quality;
}

GlRenderer::ShadowQuality GlRenderer::shadowQuality() const {
    return impl_->shadowQuality;
}

int GlRenderer::addEndCameraRenderingHandler(CameraHandler handler) {
    // Ids count up and are not handed out again after a removal, so an old id does not match a
    // newer handler.
    const int id = impl_->nextHandlerId++;
    impl_->handlers.emplace_back(id, std::move(handler));
    return id;
}

// An id that is not in the list changes nothing.
void GlRenderer::removeEndCameraRenderingHandler(int id) {
    auto& h = impl_->handlers;
    h.erase(std::remove_if(h.begin(), h.end(), [id](const auto& e) { return e.first == id; }),
            h.end());
}

// Gives an empty Ref when a side is out of range or the framebuffer is incomplete. In the second
// case the backing deletes its GL objects as it goes out of scope.
Ref<RenderTexture> GlRenderer::getTemporary(int width, int height, int depthBits) {
    if (width < 1 || height < 1 || width > maxTargetSize() || height > maxTargetSize()) return {};
    auto backing = std::make_unique<TargetBacking>();
    GLint previous = 0;
    // create() binds the new framebuffer, so the caller's binding is saved here and restored
    // before either outcome returns.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    const bool complete = backing->framebuffer.create(width, height, depthBits);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) return {};
    impl_->temporaries.push_back(
        std::make_unique<RenderTexture>(width, height, depthBits, std::move(backing)));
    // The vector keeps ownership. When it grows it moves the pointers, not the textures, so
    // earlier Refs keep their targets.
    return Ref<RenderTexture>(impl_->temporaries.back().get());
}

// An empty Ref, or a texture that is not in this renderer's list, is ignored.
void GlRenderer::releaseTemporary(const Ref<RenderTexture>& texture) {
    RenderTexture* t = texture.get();
    if (!t) return;
    auto& list = impl_->temporaries;
    auto it = std::find_if(list.begin(), list.end(), [t](const auto& p) { return p.get() == t; });
    if (it == list.end()) return;
    auto* backing = static_cast<TargetBacking*>(t->backing());
    // The framebuffer is about to be deleted, so readPixels must no longer read it; with a size of
    // 0 by 0 it returns blank pixels.
    if (backing->framebuffer.fbo == impl_->activeFbo) {
        impl_->activeFbo = 0;
        impl_->activeWidth = impl_->activeHeight = 0;
    }
    list.erase(it);
}

int GlRenderer::maxTargetSize() const {
    return impl_->maxSize;
}

// x and y count from the bottom left, as in GL, while the picture's first row is the top one. The
// result has the full requested size even where it reaches outside the target.
PixelImage GlRenderer::readPixels(int x, int y, int width, int height) {
    PixelImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // Only the part inside the active target is read; the rest stays transparent black.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // In a target 100 wide, x = 90 and width = 20 give x1 = 100, so 10 columns are read.
    const int x1 = std::min(x + width, impl_->activeWidth);
    const int y1 = std::min(y + height, impl_->activeHeight);
    if (x1 <= x0 || y1 <= y0) return image;
    const int w = x1 - x0, h = y1 - y0;
    std::vector<uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->activeFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL counts rows from the bottom; the picture runs from the top.
    for (int r = 0; r < h; ++r) {
        // With y = -2 and height = 10, y0 is 0 and the first GL row lands on 9 - 2 = 7; rows 8 and
        // 9, below the target, stay blank.
        const int targetRow = (height - 1) - (y0 - y + r);
        uint8_t* dst =
            image.rgba.data() + (static_cast<size_t>(targetRow) * static_cast<size_t>(width) +
                                 static_cast<size_t>(x0 - x)) *
                                    4;
        std::copy_n(rows.data() + static_cast<size_t>(r) * static_cast<size_t>(w) * 4,
                    static_cast<size_t>(w) * 4, dst);
    }
    return image;
}

}  // namespace engine
