#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/scene/asset.h"
#include "engine/scene/fields.h"

namespace engine {

// A model read from a glTF 2.0 binary file (.glb): meshes in base colours and vertex colours,
// the node tree, skins and animation clips. Everything is converted to scene coordinates on
// the way in (glTF is right handed with +x to a model's left: x is mirrored), so the rest of
// the engine never sees the file's conventions.
//
// A file is read whole or refused: the message names the file, the mesh, node, skin or clip,
// and what is wrong. What is refused: anything but triangles; a primitive without positions or
// normals, or whose attributes disagree in length; an index or joint out of range; a node with
// a matrix instead of translation, rotation and scale, with two parents, or in a cycle; a skin
// of more than kMaxJoints joints; a skinned primitive on a node without a skin; a clip whose
// times go back or whose values do not match its times; cubic-spline keys; external buffers;
// buffer views in the compact form (impl/word_deltas.h) whose coding cannot be undone.
//
// As an asset: {"id": "guestModel", "type": "Model", "fields": {"file": "models/guest.glb"}},
// the file named relative to the content directory and read when the asset loads.
class Model : public Asset {
public:
    static constexpr int kMaxJoints = 64;
    static constexpr const char* kTintMaterial = "tint";

    using Matrix = std::array<float, 16>;  // column major

    struct Primitive {
        std::vector<float> positions;  // 3 a vertex
        std::vector<float> normals;    // 3 a vertex
        std::vector<uint8_t> colors;   // 4 a vertex (white where the file has none)
        std::vector<uint8_t> joints;   // 4 a vertex; empty when not skinned
        std::vector<uint8_t> weights;  // 4 a vertex, summing to 255; empty when not skinned
        std::vector<uint32_t> indices;
        int material = -1;  // -1: white
        size_t vertexCount() const { return positions.size() / 3; }
    };
    struct Mesh {
        std::string name;
        std::vector<Primitive> primitives;
    };
    // The material named kTintMaterial takes its colour from the renderer that draws the model
    // (a guest's shirt); every other keeps its own.
    struct MaterialInfo {
        std::string name;
        Color baseColor;
    };
    struct Node {
        std::string name;
        int parent = -1;
        std::vector<int> children;
        Vec3 translation;
        Quat rotation;
        Vec3 scale = Vec3::one();
        int mesh = -1;
        int skin = -1;
    };
    struct Skin {
        std::string name;
        std::vector<int> joints;  // nodes
        std::vector<Matrix> inverseBindMatrices;
    };
    struct Channel {
        enum class Path { Translation, Rotation, Scale };
        int node = -1;
        Path path = Path::Rotation;
        bool step = false;  // held keys rather than linear
        std::vector<float> times;
        std::vector<float> values;  // 3 a key (translation, scale) or 4 (rotation x, y, z, w)
    };
    struct Clip {
        std::string name;
        float length = 0;  // the last key's time
        std::vector<Channel> channels;
    };

    // The model in a .glb file; fails with a message naming `path` when it is refused.
    static Result<std::unique_ptr<Model>> readFile(const std::string& path);
    // The same from bytes in memory; `name` stands for the file in messages.
    static Result<std::unique_ptr<Model>> parse(const std::vector<uint8_t>& bytes,
                                                const std::string& name);

    const std::string& fileName() const { return fileName_; }
    const std::vector<Mesh>& meshes() const { return meshes_; }
    const std::vector<MaterialInfo>& materials() const { return materials_; }
    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<int>& roots() const { return roots_; }
    const std::vector<Skin>& skins() const { return skins_; }
    const std::vector<Clip>& clips() const { return clips_; }

    // -1 when there is none of that name.
    int findNode(const std::string& name) const;
    const Clip* findClip(const std::string& name) const;
    // A node's rest placement relative to the model's origin.
    Matrix restMatrix(int node) const;

    // Reads `file` (relative to the content directory) into this asset.
    Status load(const std::string& file, const std::string& contentDirectory);

    static void declareFields(Fields<Model>& f);

private:
    friend class GltfReader;
    friend class GltfConversion;

    std::string fileName_;
    std::vector<Mesh> meshes_;
    std::vector<MaterialInfo> materials_;
    std::vector<Node> nodes_;
    std::vector<int> roots_;
    std::vector<Skin> skins_;
    std::vector<Clip> clips_;
};

// The matrix of a translation, rotation and scale (scale first).
Model::Matrix composeMatrix(Vec3 translation, Quat rotation, Vec3 scale);
Model::Matrix multiply(const Model::Matrix& a, const Model::Matrix& b);
Vec3 transformPoint(const Model::Matrix& m, Vec3 p);

}  // namespace engine
