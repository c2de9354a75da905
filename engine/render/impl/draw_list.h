#pragma once

#include <glm/glm.hpp>
#include <map>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/impl/model_batches.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
class Camera;
class Canvas;
class Scene;
}  // namespace engine

namespace engine::render {

class GlyphAtlas;

// One mesh drawn many times in one colour: the instanced draw of a (mesh, material) pair.
struct MeshBatch {
    MeshRenderer::Mesh mesh = MeshRenderer::Mesh::Box;
    Color color;
    bool castsShadows = true;  // drawn into the shadow map too
    // The material's surface pattern (none, floor tiles, grass) and its colours.
    enum Surface { Plain = 0, Tiles = 1, Grass = 2 };
    Surface surface = Plain;
    Color patternColor{0, 0, 0, 0};
    Color lineColor{0, 0, 0, 0};
    float top = -1e30f;  // the highest point of any instance, in world metres
    // Per instance: the model matrix (16 floats, column major), then the normal matrix (9).
    std::vector<float> instances;
    static constexpr int kFloatsPerInstance = 25;
    int count() const { return static_cast<int>(instances.size()) / kFloatsPerInstance; }
};

// Per shadow: x, y, z, radius, opacity.
struct ShadowList {
    std::vector<float> blobs;
    static constexpr int kFloatsPerBlob = 5;
    int count() const { return static_cast<int>(blobs.size()) / kFloatsPerBlob; }
};

// The UI as triangles. Per vertex: position (3), shape coordinates (2, 0..1 over the element),
// atlas coordinates (2), colour (4), shape parameters (4: kind, fill method, fill amount,
// width over height).
struct UiVertices {
    static constexpr int kFloatsPerVertex = 15;
    enum Kind { Rect = 0, Circle = 1, Ring = 2, RoundedRect = 3, Glyph = 4 };
    std::vector<float> data;
    int vertexCount() const { return static_cast<int>(data.size()) / kFloatsPerVertex; }
};

// Everything one camera draws, gathered from the scene without touching it.
struct DrawList {
    glm::mat4 viewProjection{1.0f};
    Color clearColor{0, 0, 0, 1};
    glm::vec3 toLight{0, 1, 0};
    glm::vec3 lightColor{1, 1, 1};
    glm::vec3 ambientColor{0.4f, 0.4f, 0.4f};  // from the sky
    glm::vec3 groundColor{0.3f, 0.3f, 0.3f};   // ambient from below
    // World to the shadow map's clip space (the sun's view of what the camera sees).
    glm::mat4 lightViewProjection{1.0f};
    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> transparent;
    ModelBatches models;  // opaque
    ShadowList shadows;
    UiVertices worldUi;   // in world space, far canvases first
    UiVertices screenUi;  // in screen pixels, origin lower left
};

// Gathers the scene as seen by `camera` (may be null: UI only) on a target of this size.
// Screen canvases are laid out for that size; the sun's view is fitted to a shadow map of
// `shadowMapSize` texels a side.
DrawList gatherDrawList(const Scene& scene, const Camera* camera, int width, int height,
                        const GlyphAtlas* atlas, int shadowMapSize);

}  // namespace engine::render
