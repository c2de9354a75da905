#include "engine/render/impl/draw_list.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <sstream>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/math/angles.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/directional_light.h"
#include "engine/render/impl/glyph_atlas.h"
#include "engine/render/impl/shadow_frustum.h"
#include "engine/render/impl/to_glm.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::render {
namespace {

constexpr Color kNoMaterial{0.8f, 0.8f, 0.8f, 1};

// The placement of an entity as a matrix in scene coordinates; the axes are read through the
// engine's own rotation, so no convention of the quaternion is assumed here.
glm::mat4 worldMatrix(Vec3 position, Quat rotation, Vec3 scale) {
    const glm::vec3 x = toGlm(rotation * Vec3::right()) * scale.x;
    const glm::vec3 y = toGlm(rotation * Vec3::up()) * scale.y;
    const glm::vec3 z = toGlm(rotation * Vec3::forward()) * scale.z;
    return glm::mat4(glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0),
                     glm::vec4(toGlm(position), 1));
}

// Scene data are left-handed (+z forward); GL's eye space looks down -z. The view turns the
// camera's forward into -z, so nothing in the scene is converted.
glm::mat4 viewProjectionOf(const Camera& camera, float aspect) {
    const Entity& e = camera.entity();
    const glm::mat4 cameraToWorld = worldMatrix(e.position(), e.rotation(), Vec3::one());
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    const float nearClip = std::max(camera.nearClip, 1e-3f);
    const float farClip = std::max(camera.farClip, nearClip * 2);
    const glm::mat4 projection =
        glm::perspective(camera.verticalFieldOfView(aspect) * kDegToRad, aspect, nearClip, farClip);
    return projection * flipZ * glm::inverse(cameraToWorld);
}

MeshBatch batchFor(MeshRenderer::Mesh mesh, const Material* material, Color color, bool casts) {
    MeshBatch batch;
    batch.mesh = mesh;
    batch.color = color;
    batch.castsShadows = casts;
    if (!material) return batch;
    if (material->shader == Material::kTilesShader) batch.surface = MeshBatch::Tiles;
    if (material->shader == Material::kGrassShader) batch.surface = MeshBatch::Grass;
    batch.patternColor = material->getColor(Material::kPatternColor, Color{0, 0, 0, 0});
    batch.lineColor = material->getColor(Material::kLineColor, Color{0, 0, 0, 0});
    return batch;
}

// Half the primitive's size along its own axes; every primitive is centred on its origin.
glm::vec3 halfExtents(MeshRenderer::Mesh mesh) {
    switch (mesh) {
        case MeshRenderer::Mesh::Cylinder:
        case MeshRenderer::Mesh::Capsule:
            return {0.5f, 1, 0.5f};
        case MeshRenderer::Mesh::Plane:
            return {5, 0, 5};
        case MeshRenderer::Mesh::Quad:
            return {0.5f, 0.5f, 0};
        default:
            return {0.5f, 0.5f, 0.5f};
    }
}

// The height of the highest corner of a primitive's box placed by `model`.
float topOf(const glm::mat4& model, glm::vec3 half) {
    return model[3].y + std::fabs(model[0].y) * half.x + std::fabs(model[1].y) * half.y +
           std::fabs(model[2].y) * half.z;
}

// The opaque batches in an order that lets the depth test spare hidden fragments: what casts
// shadows (props, walls) first, then the ground that casts none, highest layer first, so floor
// tiles laid over a floor over the lawn hide what lies under them instead of being painted
// over it. The fragments, not the draws, are what a software rasteriser pays for. Layers at the
// same height keep the scene's order, which decides which of two coplanar ones shows.
void orderForDepth(std::vector<MeshBatch>& opaque) {
    std::stable_sort(opaque.begin(), opaque.end(), [](const MeshBatch& a, const MeshBatch& b) {
        if (a.castsShadows != b.castsShadows) return a.castsShadows;
        return !a.castsShadows && a.top > b.top;
    });
}

void gatherMeshes(const Scene& scene, DrawList& out) {
    std::map<std::pair<int, const Material*>, size_t> slots;
    for (const auto& owned : scene.entities()) {
        const Entity& e = *owned;
        if (e.destroyed() || !e.activeInHierarchy()) continue;
        for (const MeshRenderer* r : e.getComponents<MeshRenderer>()) {
            if (!r->isActiveAndEnabled() || r->model) continue;  // models are drawn apart
            const Vec3 scale = e.lossyScale();
            if (flattened(scale)) continue;
            const Material* material = r->material();
            const Color color =
                material ? material->getColor(Material::kBaseColor, kNoMaterial) : kNoMaterial;
            if (color.a <= 0) continue;
            auto& list = color.a < 1 ? out.transparent : out.opaque;
            const bool casts = r->castShadows && color.a >= 1;
            auto key = std::make_pair(
                static_cast<int>(r->mesh) + (color.a < 1 ? 100 : 0) + (casts ? 0 : 200), material);
            auto it = slots.find(key);
            if (it == slots.end()) {
                it = slots.emplace(key, list.size()).first;
                list.push_back(batchFor(r->mesh, material, color, casts));
            }
            MeshBatch& batch = list[it->second];
            const glm::mat4 model = worldMatrix(e.position(), e.rotation(), scale);
            const glm::mat3 normal = glm::inverseTranspose(glm::mat3(model));
            batch.top = std::max(batch.top, topOf(model, halfExtents(r->mesh)));
            const float* m = glm::value_ptr(model);
            const float* n = glm::value_ptr(normal);
            batch.instances.insert(batch.instances.end(), m, m + 16);
            batch.instances.insert(batch.instances.end(), n, n + 9);
        }
    }
}

void gatherShadows(const Scene& scene, DrawList& out) {
    for (const auto& owned : scene.entities()) {
        const Entity& e = *owned;
        if (e.destroyed() || !e.activeInHierarchy()) continue;
        for (const BlobShadow* s : e.getComponents<BlobShadow>()) {
            if (!s->isActiveAndEnabled() || s->opacity <= 0) continue;
            const Vec3 p = e.position();
            out.shadows.blobs.insert(out.shadows.blobs.end(),
                                     {p.x, s->groundHeight + 0.01f, p.z, s->radius, s->opacity});
        }
    }
}

void gatherLight(const Scene& scene, DrawList& out) {
    const DirectionalLight* light = DirectionalLight::find(scene);
    if (!light) {
        out.toLight = glm::normalize(glm::vec3(-0.3f, 1, -0.4f));
        out.lightColor = glm::vec3(0.8f);
        out.ambientColor = glm::vec3(0.45f);
        out.groundColor = glm::vec3(0.3f);
        return;
    }
    const Vec3 travel = light->entity().forward();
    out.toLight = -glm::normalize(toGlm(travel));
    const Color c = light->color, a = light->ambientColor, g = light->groundColor;
    out.lightColor = glm::vec3(c.r, c.g, c.b) * light->intensity;
    out.ambientColor = glm::vec3(a.r, a.g, a.b) * light->ambientIntensity;
    out.groundColor = glm::vec3(g.r, g.g, g.b) * light->ambientIntensity;
}

// Where a canvas point lands: screen pixels or world metres.
struct CanvasSpace {
    bool world = false;
    float pixelsPerUnit = 1;  // screen canvases
    const Canvas* canvas = nullptr;

    // A point of an element, given as an offset (canvas units) from the element's pivot.
    struct Element {
        glm::vec3 origin;     // the pivot, placed
        glm::vec3 right, up;  // one canvas unit along the element's x and y, placed
    };

    Element place(const Entity& element, Vec2 pivot) const {
        if (!world) {
            // Screen canvases honour the element's own scale (pop and press effects) about its
            // pivot; rotations are not drawn.
            Vec3 s = Vec3::one();
            for (const Entity* e = &element; e && e != &canvas->entity(); e = e->parent())
                s = scaled(s, e->localScale());
            return {glm::vec3(pivot.x * pixelsPerUnit, pivot.y * pixelsPerUnit, 0),
                    glm::vec3(pixelsPerUnit * s.x, 0, 0), glm::vec3(0, pixelsPerUnit * s.y, 0)};
        }
        // The readable side of a world canvas is the one its +z points to, so that turning it
        // to look at the camera shows it the right way round: canvas +x runs along its -x.
        const Entity& ce = canvas->entity();
        const glm::vec3 origin = toGlm(ce.transformPoint({-pivot.x, pivot.y, 0}));
        const Quat r = element.rotation();
        const Vec3 s = element.lossyScale();
        return {origin, toGlm(r * Vec3::right()) * -s.x, toGlm(r * Vec3::up()) * s.y};
    }
};

void pushVertex(UiVertices& out, glm::vec3 p, float u, float v, float tu, float tv, Color c,
                float kind, float fill, float amount, float aspect) {
    out.data.insert(out.data.end(),
                    {p.x, p.y, p.z, u, v, tu, tv, c.r, c.g, c.b, c.a, kind, fill, amount, aspect});
}

// A rectangle given by offsets from the element's pivot, with its shape and atlas coordinates.
struct UiQuad {
    float x0, y0, x1, y1;
    float tu0 = 0, tv0 = 0, tu1 = 0, tv1 = 0;
};

void pushQuad(UiVertices& out, const CanvasSpace::Element& at, const UiQuad& q, Color c, float kind,
              float fill, float amount, float aspect) {
    auto point = [&](float x, float y) { return at.origin + at.right * x + at.up * y; };
    const glm::vec3 a = point(q.x0, q.y0), b = point(q.x1, q.y0), d = point(q.x1, q.y1),
                    e = point(q.x0, q.y1);
    // Atlas v runs down the picture, so the top of a glyph takes tv0.
    pushVertex(out, a, 0, 0, q.tu0, q.tv1, c, kind, fill, amount, aspect);
    pushVertex(out, b, 1, 0, q.tu1, q.tv1, c, kind, fill, amount, aspect);
    pushVertex(out, d, 1, 1, q.tu1, q.tv0, c, kind, fill, amount, aspect);
    pushVertex(out, a, 0, 0, q.tu0, q.tv1, c, kind, fill, amount, aspect);
    pushVertex(out, d, 1, 1, q.tu1, q.tv0, c, kind, fill, amount, aspect);
    pushVertex(out, e, 0, 1, q.tu0, q.tv0, c, kind, fill, amount, aspect);
}

float spriteKind(const std::string& sprite) {
    if (sprite == "Circle") return UiVertices::Circle;
    if (sprite == "Ring") return UiVertices::Ring;
    if (sprite == "RoundedRect") return UiVertices::RoundedRect;
    return UiVertices::Rect;
}

float fillCode(const Image& image) {
    if (image.type != Image::Type::Filled) return 0;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            return 1;
        case Image::FillMethod::Vertical:
            return 2;
        case Image::FillMethod::Radial360:
            return 3;
    }
    return 0;
}

void drawImage(const Image& image, const UiRect& rect, Vec2 pivot, const CanvasSpace::Element& at,
               UiVertices& out) {
    const UiQuad q{rect.min.x - pivot.x, rect.min.y - pivot.y, rect.max.x - pivot.x,
                   rect.max.y - pivot.y};
    const float aspect = rect.height() > 0 ? rect.width() / rect.height() : 1;
    pushQuad(out, at, q, image.color, spriteKind(image.sprite), fillCode(image), image.fillAmount(),
             aspect);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    if (out.empty()) out.push_back("");
    return out;
}

void drawText(const Text& text, const UiRect& rect, Vec2 pivot, const CanvasSpace::Element& at,
              const GlyphAtlas& atlas, UiVertices& out) {
    if (text.text.empty()) return;
    const float size = text.fontSize;
    const std::vector<std::string> rows = lines(text.text);
    const float lineHeight = atlas.lineHeight(size);
    const Vec2 centre = rect.center();
    float baseline = centre.y + lineHeight * static_cast<float>(rows.size() - 1) * 0.5f -
                     atlas.capHeight(size) * 0.5f;
    const float shadowOffset = size * 0.1f;
    for (const std::string& row : rows) {
        const float left = centre.x - atlas.lineWidth(row, size) * 0.5f;
        const std::vector<GlyphAtlas::Quad> glyphs = atlas.layoutLine(row, size);
        auto emit = [&](float dx, float dy, Color color) {
            for (const GlyphAtlas::Quad& g : glyphs) {
                const float x = left + dx - pivot.x, y = baseline + dy - pivot.y;
                pushQuad(out, at, {x + g.x0, y + g.y0, x + g.x1, y + g.y1, g.u0, g.v0, g.u1, g.v1},
                         color, UiVertices::Glyph, 0, 1, 1);
            }
        };
        if (text.shadowColor.a > 0) {
            Color shadow = text.shadowColor;
            shadow.a *= text.color.a;
            emit(shadowOffset, -shadowOffset, shadow);
        }
        emit(0, 0, text.color);
        baseline -= lineHeight;
    }
}

// One element and then its children, in hierarchy (drawing) order.
void drawElement(const Entity& e, const CanvasSpace& space, const GlyphAtlas* atlas,
                 UiVertices& out) {
    if (!e.activeInHierarchy() || e.destroyed()) return;
    if (const RectTransform* rt = e.getComponent<RectTransform>()) {
        const UiRect rect = rt->canvasRect();
        const Vec2 pivot = rt->pivotCanvasPosition();
        const CanvasSpace::Element at = space.place(e, pivot);
        for (const Image* image : e.getComponents<Image>())
            if (image->isActiveAndEnabled() && image->color.a > 0)
                drawImage(*image, rect, pivot, at, out);
        if (atlas)
            for (const Text* text : e.getComponents<Text>())
                if (text->isActiveAndEnabled() && text->color.a > 0)
                    drawText(*text, rect, pivot, at, *atlas, out);
    }
    for (const Entity* child : e.children()) drawElement(*child, space, atlas, out);
}

// Moves the vertices from `first` on (one world canvas) across the screen by the least amount
// that puts all of them `marginPixels` inside the picture's edges, each at its own depth. Left
// alone when any lies behind the camera, when none is in the picture, or along an axis where
// the canvas is wider than the picture.
void keepInsidePicture(UiVertices& ui, size_t first, const glm::mat4& viewProjection, int width,
                       int height, float marginPixels) {
    const size_t stride = UiVertices::kFloatsPerVertex;
    glm::vec2 low(1e30f), high(-1e30f);
    for (size_t at = first; at + stride <= ui.data.size(); at += stride) {
        const glm::vec4 clip =
            viewProjection * glm::vec4(ui.data[at], ui.data[at + 1], ui.data[at + 2], 1);
        if (clip.w <= 1e-6f) return;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    if (high.x < low.x || high.x <= -1 || low.x >= 1 || high.y <= -1 || low.y >= 1) return;
    const glm::vec2 margin(2 * marginPixels / static_cast<float>(std::max(width, 1)),
                           2 * marginPixels / static_cast<float>(std::max(height, 1)));
    auto shift = [](float lo, float hi, float edge) {
        if (hi - lo > 2 * edge) return 0.0f;
        if (lo < -edge) return -edge - lo;
        if (hi > edge) return edge - hi;
        return 0.0f;
    };
    const glm::vec2 by(shift(low.x, high.x, 1 - margin.x), shift(low.y, high.y, 1 - margin.y));
    if (by == glm::vec2(0)) return;
    const glm::mat4 back = glm::inverse(viewProjection);
    for (size_t at = first; at + stride <= ui.data.size(); at += stride) {
        glm::vec4 clip =
            viewProjection * glm::vec4(ui.data[at], ui.data[at + 1], ui.data[at + 2], 1);
        clip.x += by.x * clip.w;
        clip.y += by.y * clip.w;
        const glm::vec4 p = back * clip;
        ui.data[at] = p.x / p.w;
        ui.data[at + 1] = p.y / p.w;
        ui.data[at + 2] = p.z / p.w;
    }
}

void gatherUi(const Scene& scene, const Camera* camera, int width, int height,
              const GlyphAtlas* atlas, DrawList& out) {
    std::vector<const Canvas*> screen, world;
    for (const auto& owned : scene.entities()) {
        const Entity& e = *owned;
        if (e.destroyed() || !e.activeInHierarchy()) continue;
        const Canvas* c = e.getComponent<Canvas>();
        if (!c || !c->isActiveAndEnabled() || !c->isRoot()) continue;
        (c->renderMode == Canvas::RenderMode::WorldSpace ? world : screen).push_back(c);
    }
    std::stable_sort(screen.begin(), screen.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (const Canvas* c : screen) {
        CanvasSpace space;
        space.canvas = c;
        space.pixelsPerUnit =
            c->scaleFactor(Vec2{static_cast<float>(width), static_cast<float>(height)});
        drawElement(c->entity(), space, atlas, out.screenUi);
    }
    if (!camera) return;
    const Vec3 eye = camera->entity().position();
    std::stable_sort(world.begin(), world.end(), [&](const Canvas* a, const Canvas* b) {
        return distance(a->entity().position(), eye) > distance(b->entity().position(), eye);
    });
    for (const Canvas* c : world) {
        CanvasSpace space;
        space.world = true;
        space.canvas = c;
        const size_t first = out.worldUi.data.size();
        drawElement(c->entity(), space, atlas, out.worldUi);
        if (c->keepInView)
            keepInsidePicture(out.worldUi, first, out.viewProjection, width, height,
                              0.02f * static_cast<float>(std::min(width, height)));
    }
}

}  // namespace

DrawList gatherDrawList(const Scene& scene, const Camera* camera, int width, int height,
                        const GlyphAtlas* atlas, int shadowMapSize) {
    DrawList out;
    if (camera) {
        const float aspect =
            width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
        out.viewProjection = viewProjectionOf(*camera, aspect);
        out.clearColor = camera->backgroundColor;
        out.clearColor.a = 1;
        gatherLight(scene, out);
        ShadowFrustum sun;
        sun.mapSize = shadowMapSize;
        out.lightViewProjection = sun.viewProjection(out.viewProjection, out.toLight);
        gatherMeshes(scene, out);
        orderForDepth(out.opaque);
        out.models = ModelBatches::gather(scene);
        gatherShadows(scene, out);
    }
    gatherUi(scene, camera, width, height, atlas, out);
    return out;
}

}  // namespace engine::render
