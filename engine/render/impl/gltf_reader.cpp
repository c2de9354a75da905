/*
 * Turns the bytes of a glTF binary into a Model, or into a failure naming the file and the place
 * in it. The glTF library parses the bytes, coded buffer views are decoded in place, and a
 * conversion then checks and copies materials, meshes, nodes, skins and clips, reading numbers
 * through bounds-checked accessors. File order is kept throughout, so the file's own indices serve
 * in the Model. Positions, normals, translations, rotations, bind matrices and triangle winding
 * all take part in one mirroring of x, so a change to one needs the others changed with it. The
 * caller's Model is written only after every step has succeeded.
 */
#include "engine/render/impl/gltf_reader.h"

#include <fstream>  // the glTF library's writer needs it, though nothing here writes

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS  // a model never makes the reader open other files
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <type_traits>

#include "engine/render/impl/word_deltas.h"
#include "engine/scene/load_words.h"

namespace engine {
namespace {

namespace gltf = tinygltf;

// Names a part of the file in messages: kind "mesh" and index 2 give "mesh 2", followed by the
// quoted name if the part has one. The index stays in because names may be missing or shared.
std::string label(const char* kind, size_t index, const std::string& name) {
    std::string l = std::string(kind) + " " + std::to_string(index);
    if (!name.empty()) l += " " + inQuotes(name);
    return l;
}

// The 0 for other types matches no width that read() is asked for, so an accessor of such a type
// is refused there.
int componentCount(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        case TINYGLTF_TYPE_MAT4:
            return 16;
        default:
            return 0;
    }
}

// Bytes in one component. The types given a size here must be the ones read() has a case for in
// its switch: a type with a size but no case would pass the checks and leave zeros.
int componentSize(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

// Reads accessors with every bound checked, as numbers (normalised integers as 0..1).
class Accessors {
public:
    // Holds the model by reference, so the model must outlive this, and its coded views must be
    // undone before the first read.
    explicit Accessors(const gltf::Model& m) : m_(m) {}

    // `width` components an element; fails with a message when the accessor does not fit. Each
    // component is worked out as a double and stored as a T (float for points and normals: the
    // same floats as through a double, with half the memory to go through).
    template <class T>
    Status read(int index, int width, std::vector<T>& out) const {
        // The index comes from the file. The sign is tested first, as a negative number cast to
        // size_t would become a huge one.
        if (index < 0 || static_cast<size_t>(index) >= m_.accessors.size())
            return Status::failure("accessor " + std::to_string(index) + " does not exist");
        const gltf::Accessor& a = m_.accessors[static_cast<size_t>(index)];
        const std::string what = "accessor " + std::to_string(index);
        if (componentCount(a.type) != width)
            return Status::failure(what + " has " + std::to_string(componentCount(a.type)) +
                                   " components an element, expected " + std::to_string(width));
        const int size = componentSize(a.componentType);
        if (size == 0) return Status::failure(what + " has an unknown component type");
        if (a.sparse.isSparse)
            return Status::failure(what + " is sparse, which models may not use");
        // Sized in full before any byte is copied, so the loops below write by index and whatever
        // the vector held before is gone.
        out.assign(a.count * static_cast<size_t>(width), T{});
        if (a.bufferView < 0) return Status::success();  // all zeros, as glTF says
        if (static_cast<size_t>(a.bufferView) >= m_.bufferViews.size())
            return Status::failure(what + " names a buffer view that does not exist");
        const gltf::BufferView& v = m_.bufferViews[static_cast<size_t>(a.bufferView)];
        if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m_.buffers.size())
            return Status::failure(what + " names a buffer that does not exist");
        const std::vector<unsigned char>& data = m_.buffers[static_cast<size_t>(v.buffer)].data;
        const size_t element = static_cast<size_t>(size) * static_cast<size_t>(width);
        // A stride of 0 means the elements are packed with no gaps: a VEC3 of floats then steps by
        // 4 * 3 = 12 bytes. Interleaved attributes give a larger stride.
        const size_t stride = v.byteStride ? v.byteStride : element;
        const size_t start = v.byteOffset + a.byteOffset;
        // With no elements, count - 1 would wrap round, and there is nothing to reach for anyway.
        if (a.count > 0) {
            // The end of the last element, not of its stride, since a buffer may stop without
            // padding after it. Ten elements of 12 bytes at stride 24 from byte 0 end at 24 * 9 +
            // 12 = 228, not 240.
            const size_t last = start + stride * (a.count - 1) + element;
            if (v.byteOffset + v.byteLength > data.size() || last > v.byteOffset + v.byteLength ||
                last < start)
                return Status::failure(what + " reaches past the end of its buffer");
        }
        // One loop a component type, so that the type is not asked again for every number.
        auto fill = [&](auto component) {
            // Component c of element i lies at start + i * stride + c * size, while in `out` the
            // elements are packed. With a stride of 24, the y of the second float VEC3 is read
            // from byte 28 after start and goes to out[4].
            const unsigned char* first = data.data() + start;
            for (size_t i = 0; i < a.count; ++i)
                for (int c = 0; c < width; ++c)
                    out[i * static_cast<size_t>(width) + static_cast<size_t>(c)] = static_cast<T>(
                        component(first + i * stride + static_cast<size_t>(c * size)));
        };
        // Passed on for the 8 and 16 bit types only; floats and 32 bit integers are taken as they
        // stand.
        const bool normalized = a.normalized;
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                fill([](const unsigned char* p) { return component<float>(p, false); });
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                fill([=](const unsigned char* p) { return component<uint8_t>(p, normalized); });
                break;
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                fill([=](const unsigned char* p) { return component<int8_t>(p, normalized); });
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                fill([=](const unsigned char* p) { return component<uint16_t>(p, normalized); });
                break;
            case TINYGLTF_COMPONENT_TYPE_SHORT:
                fill([=](const unsigned char* p) { return component<int16_t>(p, normalized); });
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                fill([](const unsigned char* p) { return component<uint32_t>(p, false); });
                break;
        }
        return Status::success();
    }

    size_t count(int index) const {
        return index >= 0 && static_cast<size_t>(index) < m_.accessors.size()
                   ? m_.accessors[static_cast<size_t>(index)].count
                   : 0;
    }

private:
    // A component stored as a V, as a number (a normalised integer as 0..1, or -1..1 signed).
    template <class V>
    static double component(const unsigned char* p, bool normalized) {
        V v;
        // Copied rather than read through a cast pointer, because the byte address need not be
        // aligned for a V.
        std::memcpy(&v, p, sizeof v);
        if constexpr (std::is_same_v<V, float> || std::is_same_v<V, uint32_t>) {
            return v;
        } else {
            constexpr double kMax = std::numeric_limits<V>::max();
            if (!normalized) return v;
            // A signed type reaches one step further down than up: -128 / 127 is about -1.008,
            // which is held at -1.
            if constexpr (std::is_signed_v<V>) return std::max(v / kMax, -1.0);
            return v / kMax;
        }
    }

    const gltf::Model& m_;
};

// std::lround for a number from 0 to 2^52 (halves go up), without a call into the maths
// library for every colour and weight: the fraction x - floor(x) is exact there.
long roundedUp(double x) {
    // The cast drops the fraction, which equals floor only for numbers not below 0. The callers
    // clamp negatives away first.
    const auto whole = static_cast<long>(x);
    return x - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
}

// Refuses NaN and infinities; an empty list passes. Range tests such as j < 0 || j >= limit are
// both false for NaN, so values have to go through this before they are compared and cast to
// integers.
template <class T>
bool finite(const std::vector<T>& values) {
    for (T v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// glTF's x runs to a model's left; ours to its right. Mirroring x keeps every other axis.
Vec3 mirrored(double x, double y, double z) {
    return {static_cast<float>(-x), static_cast<float>(y), static_cast<float>(z)};
}
// A turn about x looks the same in the mirror, while turns about y and z go the other way, so only
// y and z change sign. A quarter turn about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0,
// 0.707). The result is brought to unit length again, as files may hold rounded values.
Quat mirroredRotation(double x, double y, double z, double w) {
    return Quat{static_cast<float>(x), static_cast<float>(-y), static_cast<float>(-z),
                static_cast<float>(w)}
        .normalized();
}

// Views in the compact form (word_deltas.h) are made plain again before anything reads them.
Status undoWordDeltas(gltf::Model& in, const std::string& file) {
    // Works in place within each view's own bytes, so offsets and lengths stay as they were and
    // accessors need not know that a view was coded. Views without the extension are passed over.
    for (size_t i = 0; i < in.bufferViews.size(); ++i) {
        const gltf::BufferView& v = in.bufferViews[i];
        const auto coded = v.extensions.find(WordDeltas::kExtension);
        if (coded == v.extensions.end()) continue;
        auto fail = [&](const std::string& what) {
            return Status::failure(file + ": buffer view " + std::to_string(i) + ": " +
                                   WordDeltas::kExtension + ": " + what);
        };
        const gltf::Value& e = coded->second;
        // IsObject() comes first because Get() may only be asked of an object. A missing key gives
        // a null value, which is not an int, so it ends in the same message.
        if (!e.IsObject() || !e.Get("wordSize").IsInt() || !e.Get("distance").IsInt() ||
            e.Get("distance").GetNumberAsInt() < 0)
            return fail("needs a whole wordSize and distance");
        const WordDeltas deltas{e.Get("wordSize").GetNumberAsInt(),
                                static_cast<size_t>(e.Get("distance").GetNumberAsInt())};
        if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= in.buffers.size())
            return fail("names a buffer that does not exist");
        std::vector<unsigned char>& data = in.buffers[static_cast<size_t>(v.buffer)].data;
        // Subtracting instead of adding offset and length keeps the sum from wrapping. With 100
        // bytes of data, offset 60 and length 50, 50 > 40 fails; the first test makes sure the
        // subtraction does not go below 0.
        if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
            return fail("reaches past the end of its buffer");
        // Asked before undo() is called, while the bytes are still untouched and a mismatch can be
        // reported.
        if (const Status s = deltas.check(v.byteLength); !s) return fail(s.message());
        deltas.undo(data.data() + v.byteOffset, v.byteLength);
    }
    return Status::success();
}

}  // namespace

// The model's parts from the library's reading, checked and in scene coordinates.
class GltfConversion {
public:
    // `in`, `out` and `file` are kept as references and must outlive the conversion. After a
    // failure `out` holds whatever was finished by then, so it should be a Model that can be
    // thrown away.
    GltfConversion(const gltf::Model& in, Model& out, const std::string& file)
        : in_(in), out_(out), file_(file), accessors_(in) {}

    // Each step runs only if the one before succeeded, so the first failure is the one returned.
    // skinnedMeshesHaveSkins() looks up converted nodes, meshes and skins by index and so must
    // come after all three.
    Status run() {
        materials();
        Status s = meshes();
        if (s) s = nodes();
        if (s) s = skins();
        if (s) s = skinnedMeshesHaveSkins();
        if (s) s = clips();
        return s;
    }

private:
    Status fail(const std::string& where, const std::string& what) const {
        return Status::failure(file_ + ": " + where + ": " + what);
    }

    void materials() {
        for (const gltf::Material& m : in_.materials) {
            const std::vector<double>& c = m.pbrMetallicRoughness.baseColorFactor;
            Model::MaterialInfo info{m.name, {}};
            // A factor without exactly four numbers leaves the colour that MaterialInfo starts
            // with.
            if (c.size() == 4)
                info.baseColor = {static_cast<float>(c[0]), static_cast<float>(c[1]),
                                  static_cast<float>(c[2]), static_cast<float>(c[3])};
            out_.materials_.push_back(info);
        }
    }

    // A missing attribute counts as success and leaves `values` untouched. Callers therefore test
    // for required ones themselves before calling, and check the number of values afterwards.
    template <class T>
    Status attribute(const gltf::Primitive& p, const char* name, int width, std::vector<T>& values,
                     const std::string& where) {
        auto it = p.attributes.find(name);
        if (it == p.attributes.end()) return Status::success();
        if (const Status read = accessors_.read(it->second, width, values); !read)
            return fail(where, std::string(name) + ": " + read.message());
        if (!finite(values)) return fail(where, std::string(name) + " holds a non-number");
        return Status::success();
    }

    // Every mesh is added, even one without primitives; leaving one out would shift the mesh
    // indices that nodes use.
    Status meshes() {
        for (size_t mi = 0; mi < in_.meshes.size(); ++mi) {
            const gltf::Mesh& mesh = in_.meshes[mi];
            Model::Mesh converted{mesh.name, {}};
            for (size_t pi = 0; pi < mesh.primitives.size(); ++pi) {
                const std::string where =
                    label("mesh", mi, mesh.name) + ", primitive " + std::to_string(pi);
                Model::Primitive prim;
                if (Status s = primitive(mesh.primitives[pi], where, prim); !s) return s;
                converted.primitives.push_back(std::move(prim));
            }
            out_.meshes_.push_back(std::move(converted));
        }
        return Status::success();
    }

    // Checks one primitive and turns it into packed arrays: floats for positions and normals,
    // bytes for colours, joints and weights, 32 bit indices. The vertex count comes from POSITION,
    // and every other attribute must match it.
    Status primitive(const gltf::Primitive& p, const std::string& where, Model::Primitive& out) {
        // -1 stands for a mode that was not set, which glTF takes as triangles.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
            return fail(where, "draws mode " + std::to_string(p.mode) + ", only triangles (4)");
        if (!p.attributes.count("POSITION")) return fail(where, "has no POSITION");
        if (!p.attributes.count("NORMAL")) return fail(where, "has no NORMAL");
        std::vector<float> pos, nrm;
        std::vector<double> col, joints, weights;
        if (Status s = attribute(p, "POSITION", 3, pos, where); !s) return s;
        if (Status s = attribute(p, "NORMAL", 3, nrm, where); !s) return s;
        const size_t n = pos.size() / 3;
        if (n == 0) return fail(where, "has no vertices");
        if (nrm.size() != pos.size())
            return fail(where, "has " + std::to_string(nrm.size() / 3) + " normals for " +
                                   std::to_string(n) + " positions");
        if (p.attributes.count("COLOR_0")) {
            // Colours may be RGB or RGBA, so the width has to be looked up before reading. The max
            // and the remainder only keep this lookup inside the list when the index is bad: index
            // 7 of 5 accessors looks at number 2, and attribute() then reports that accessor 7
            // does not exist. The list is not empty here, since POSITION has already been read
            // from it.
            const int width = componentCount(
                in_.accessors[static_cast<size_t>(std::max(p.attributes.at("COLOR_0"), 0)) %
                              std::max<size_t>(in_.accessors.size(), 1)]
                    .type);
            if (width != 3 && width != 4) return fail(where, "COLOR_0 is not VEC3 or VEC4");
            if (Status s = attribute(p, "COLOR_0", width, col, where); !s) return s;
            if (col.size() != n * static_cast<size_t>(width))
                return fail(where, "COLOR_0 does not match the positions' count");
            out.colors.resize(n * 4);
            for (size_t v = 0; v < n; ++v)
                for (size_t c = 0; c < 4; ++c) {
                    // RGB colours get an alpha of 1.
                    const double x = c < static_cast<size_t>(width)
                                         ? col[v * static_cast<size_t>(width) + c]
                                         : 1.0;
                    // Clamped before scaling, so that out-of-range floats still fit a byte: 1.7
                    // gives 255, and 0.5 gives 127.5, rounded to 128.
                    out.colors[v * 4 + c] =
                        static_cast<uint8_t>(roundedUp(std::clamp(x, 0.0, 1.0) * 255));
                }
        } else {
            // Without vertex colours each vertex is opaque white, so `colors` always has four
            // bytes a vertex.
            out.colors.assign(n * 4, 255);
        }
        // Either attribute marks the primitive as skinned, so that one without the other is
        // reported rather than ignored. For a primitive with neither, `joints` stays empty, which
        // is how skinnedMeshesHaveSkins() tells it apart.
        const bool skinned = p.attributes.count("JOINTS_0") || p.attributes.count("WEIGHTS_0");
        if (skinned) {
            if (!p.attributes.count("JOINTS_0") || !p.attributes.count("WEIGHTS_0"))
                return fail(where, "has JOINTS_0 or WEIGHTS_0 without the other");
            if (Status s = attribute(p, "JOINTS_0", 4, joints, where); !s) return s;
            if (Status s = attribute(p, "WEIGHTS_0", 4, weights, where); !s) return s;
            if (joints.size() != n * 4 || weights.size() != n * 4)
                return fail(where, "JOINTS_0 or WEIGHTS_0 does not match the positions' count");
            out.joints.resize(n * 4);
            out.weights.resize(n * 4);
            for (size_t v = 0; v < n; ++v) {
                // The weights are divided by their own sum, so they need not add up to 1 in the
                // file. Negative ones count as 0, and a vertex left with nothing is refused, which
                // also rules out dividing by 0.
                double sum = 0;
                for (size_t c = 0; c < 4; ++c) sum += std::max(weights[v * 4 + c], 0.0);
                if (sum <= 0) return fail(where, "vertex " + std::to_string(v) + " has no weight");
                int total = 0;
                for (size_t c = 0; c < 4; ++c) {
                    const double j = joints[v * 4 + c];
                    // Only the general limit can be tested here, as it is the node that picks the
                    // skin. The skin's own joint count is tested in skinnedMeshesHaveSkins().
                    if (j < 0 || j >= Model::kMaxJoints)
                        return fail(where, "vertex " + std::to_string(v) + " names joint " +
                                               std::to_string(static_cast<long>(j)) + ", beyond " +
                                               std::to_string(Model::kMaxJoints - 1));
                    out.joints[v * 4 + c] = static_cast<uint8_t>(j);
                    // The fourth weight takes what the first three leave of 255, which absorbs
                    // their rounding. Four equal weights give 64, 64, 64 and 255 - 192 = 63, where
                    // rounding each would add up to 256.
                    const int w = c < 3 ? static_cast<int>(roundedUp(
                                              std::max(weights[v * 4 + c], 0.0) / sum * 255))
                                        : 255 - total;
                    // Two equal weights round to 128 each and leave -1 for the fourth; without the
                    // clamp that would be stored as 255, a full pull towards the fourth joint.
                    out.weights[v * 4 + c] = static_cast<uint8_t>(std::clamp(w, 0, 255));
                    total += out.weights[v * 4 + c];
                }
            }
        }
        out.positions.resize(n * 3);
        out.normals.resize(n * 3);
        for (size_t v = 0; v < n; ++v) {
            const Vec3 a = mirrored(pos[v * 3], pos[v * 3 + 1], pos[v * 3 + 2]);
            // Normals can be mirrored just like points: a plain mirror is its own inverse
            // transpose and keeps their length.
            const Vec3 b = mirrored(nrm[v * 3], nrm[v * 3 + 1], nrm[v * 3 + 2]);
            out.positions[v * 3] = a.x, out.positions[v * 3 + 1] = a.y,
                              out.positions[v * 3 + 2] = a.z;
            out.normals[v * 3] = b.x, out.normals[v * 3 + 1] = b.y, out.normals[v * 3 + 2] = b.z;
        }
        if (p.indices >= 0) {
            std::vector<double> idx;
            if (const Status read = accessors_.read(p.indices, 1, idx); !read)
                return fail(where, "indices: " + read.message());
            out.indices.reserve(idx.size());
            // A double holds any 32 bit index exactly, so the range is tested on the value as it
            // stands in the file, before narrowing.
            for (double i : idx) {
                if (i < 0 || i >= static_cast<double>(n))
                    return fail(where, "index " + std::to_string(static_cast<long>(i)) +
                                           " is beyond the " + std::to_string(n) + " vertices");
                out.indices.push_back(static_cast<uint32_t>(i));
            }
        } else {
            // Without indices the vertices are drawn in their order, three to a triangle. Writing
            // the indices out lets the checks and the winding swap below serve both cases.
            for (size_t i = 0; i < n; ++i) out.indices.push_back(static_cast<uint32_t>(i));
        }
        if (out.indices.size() % 3 != 0)
            return fail(where, "has an index count that is not a multiple of 3");
        // The mirror turns every triangle's winding round; turn it back.
        for (size_t t = 0; t + 2 < out.indices.size(); t += 3)
            std::swap(out.indices[t + 1], out.indices[t + 2]);
        // The size is cast to int to keep the comparison signed. -1, a primitive without a
        // material, then passes; compared as unsigned it would look like a huge index.
        if (p.material >= static_cast<int>(in_.materials.size()))
            return fail(where,
                        "names material " + std::to_string(p.material) + ", which does not exist");
        out.material = p.material;
        return Status::success();
    }

    Status nodes() {
        const size_t count = in_.nodes.size();
        // All nodes must exist before the loop, because a node sets the parent of its children by
        // index, and a child may stand later in the list.
        out_.nodes_.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const gltf::Node& n = in_.nodes[i];
            Model::Node& node = out_.nodes_[i];
            const std::string where = label("node", i, n.name);
            node.name = n.name;
            if (!n.matrix.empty())
                return fail(where, "has a matrix; give translation, rotation and scale");
            if (n.translation.size() == 3)
                node.translation = mirrored(n.translation[0], n.translation[1], n.translation[2]);
            if (n.rotation.size() == 4)
                node.rotation =
                    mirroredRotation(n.rotation[0], n.rotation[1], n.rotation[2], n.rotation[3]);
            // Scale needs no mirroring: flipping x before and after a scale along the axes cancels
            // out.
            if (n.scale.size() == 3)
                node.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                              static_cast<float>(n.scale[2])};
            // As with materials, the signed comparison lets -1 through, here for a node without a
            // mesh; the same goes for the skin below. Later steps index by these numbers without
            // testing the upper end again.
            if (n.mesh >= static_cast<int>(in_.meshes.size()))
                return fail(where,
                            "names mesh " + std::to_string(n.mesh) + ", which does not exist");
            if (n.skin >= static_cast<int>(in_.skins.size()))
                return fail(where,
                            "names skin " + std::to_string(n.skin) + ", which does not exist");
            node.mesh = n.mesh;
            node.skin = n.skin;
            for (int c : n.children) {
                if (c < 0 || static_cast<size_t>(c) >= count)
                    return fail(where, "has child " + std::to_string(c) + ", which does not exist");
                // A parent that is already set means the child was listed before, by another node
                // or twice by this one. With one parent at most for each node, the walk upwards
                // below has a single path.
                if (out_.nodes_[static_cast<size_t>(c)].parent >= 0 || c == static_cast<int>(i))
                    return fail(label("node", static_cast<size_t>(c),
                                      in_.nodes[static_cast<size_t>(c)].name),
                                "has two parents or is its own");
                out_.nodes_[static_cast<size_t>(c)].parent = static_cast<int>(i);
                node.children.push_back(c);
            }
        }
        // A parent chain longer than the node count goes round in a circle.
        for (size_t i = 0; i < count; ++i) {
            // Among 3 nodes the longest proper chain reaches -1 after 3 steps. In a circle, `at`
            // is still a node after the fourth step, and the loop stops there instead of running
            // for ever.
            int at = static_cast<int>(i);
            size_t steps = 0;
            while (at >= 0 && steps <= count) {
                at = out_.nodes_[static_cast<size_t>(at)].parent;
                ++steps;
            }
            if (at >= 0) return fail(label("node", i, in_.nodes[i].name), "is in a cycle");
            // Roots are gathered only now, when every parent is known.
            if (out_.nodes_[i].parent < 0) out_.roots_.push_back(static_cast<int>(i));
        }
        return Status::success();
    }

    // Copies each skin's joint list and one inverse bind matrix for each joint, mirrored to match
    // the vertices and nodes.
    Status skins() {
        for (size_t si = 0; si < in_.skins.size(); ++si) {
            const gltf::Skin& s = in_.skins[si];
            const std::string where = label("skin", si, s.name);
            Model::Skin skin{s.name, {}, {}};
            if (s.joints.empty()) return fail(where, "has no joints");
            if (s.joints.size() > static_cast<size_t>(Model::kMaxJoints))
                return fail(where, "has " + std::to_string(s.joints.size()) +
                                       " joints, more than " + std::to_string(Model::kMaxJoints));
            // The order must be kept: a vertex names its joints by place in this list, not by node
            // index.
            for (int j : s.joints) {
                if (j < 0 || static_cast<size_t>(j) >= in_.nodes.size())
                    return fail(where,
                                "names joint node " + std::to_string(j) + ", which does not exist");
                skin.joints.push_back(j);
            }
            std::vector<double> m;
            if (s.inverseBindMatrices >= 0) {
                if (const Status read = accessors_.read(s.inverseBindMatrices, 16, m); !read)
                    return fail(where, "inverse bind matrices: " + read.message());
                // The matrices are paired with joints by position, so a surplus is refused as well
                // as a shortage.
                if (m.size() != s.joints.size() * 16 || !finite(m))
                    return fail(where, "needs one finite inverse bind matrix a joint");
            }
            for (size_t j = 0; j < s.joints.size(); ++j) {
                // The identity, used as it is when the skin gives no matrices. It is its own
                // mirror image, so it needs no sign changes.
                Model::Matrix matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
                if (!m.empty())
                    for (size_t col = 0; col < 4; ++col)
                        for (size_t row = 0; row < 4; ++row) {
                            // The x mirror on both sides: S * M * S.
                            const double sign = (row == 0 ? -1.0 : 1.0) * (col == 0 ? -1.0 : 1.0);
                            matrix[col * 4 + row] =
                                static_cast<float>(m[j * 16 + col * 4 + row] * sign);
                        }
                skin.inverseBindMatrices.push_back(matrix);
            }
            out_.skins_.push_back(std::move(skin));
        }
        return Status::success();
    }

    // Whether a joint number is valid depends on the node, since two nodes may draw one mesh with
    // different skins. That is why the check goes over nodes and not over meshes.
    Status skinnedMeshesHaveSkins() {
        for (size_t i = 0; i < out_.nodes_.size(); ++i) {
            const Model::Node& n = out_.nodes_[i];
            if (n.mesh < 0) continue;
            const Model::Mesh& mesh = out_.meshes_[static_cast<size_t>(n.mesh)];
            for (const Model::Primitive& p : mesh.primitives) {
                if (p.joints.empty()) continue;
                if (n.skin < 0)
                    return fail(label("node", i, n.name),
                                "draws skinned mesh " + inQuotes(mesh.name) + " without a skin");
                // nodes() has tested that the skin exists, so it can be looked up directly once -1
                // is ruled out.
                const size_t joints = out_.skins_[static_cast<size_t>(n.skin)].joints.size();
                for (uint8_t j : p.joints)
                    if (j >= joints)
                        return fail(label("node", i, n.name),
                                    "mesh " + inQuotes(mesh.name) + " names joint " +
                                        std::to_string(j) + " of a skin with " +
                                        std::to_string(joints));
            }
        }
        return Status::success();
    }

    // Flattens each channel and its sampler into key times and packed values, in the same mirrored
    // space as the nodes they drive.
    Status clips() {
        std::set<std::string> names;
        for (size_t ai = 0; ai < in_.animations.size(); ++ai) {
            const gltf::Animation& a = in_.animations[ai];
            const std::string where = label("clip", ai, a.name);
            // insert() reports whether the name was new, so two clips with the same name are
            // refused.
            if (!names.insert(a.name).second) return fail(where, "has the name of an earlier clip");
            Model::Clip clip{a.name, 0, {}};
            for (size_t ci = 0; ci < a.channels.size(); ++ci) {
                const gltf::AnimationChannel& c = a.channels[ci];
                const std::string at = where + ", channel " + std::to_string(ci);
                Model::Channel channel;
                if (c.target_node < 0 || static_cast<size_t>(c.target_node) >= in_.nodes.size())
                    return fail(at, "targets a node that does not exist");
                channel.node = c.target_node;
                // Numbers for each key: three for translation and scale, four for a rotation's
                // quaternion.
                int width = 3;
                if (c.target_path == "translation") {
                    channel.path = Model::Channel::Path::Translation;
                } else if (c.target_path == "rotation") {
                    channel.path = Model::Channel::Path::Rotation;
                    width = 4;
                } else if (c.target_path == "scale") {
                    channel.path = Model::Channel::Path::Scale;
                } else {
                    return fail(at, "animates " + inQuotes(c.target_path) +
                                        "; only translation, rotation and scale");
                }
                if (c.sampler < 0 || static_cast<size_t>(c.sampler) >= a.samplers.size())
                    return fail(at, "names a sampler that does not exist");
                const gltf::AnimationSampler& s = a.samplers[static_cast<size_t>(c.sampler)];
                // Such samplers store two tangents beside each value, three entries a key, which
                // the one-value-a-key layout below has no room for.
                if (s.interpolation == "CUBICSPLINE")
                    return fail(at, "uses cubic-spline keys; only LINEAR and STEP");
                channel.step = s.interpolation == "STEP";
                std::vector<double> times, values;
                // Values are read only if the times were, so the message is that of the first
                // accessor to fail.
                Status read = accessors_.read(s.input, 1, times);
                if (read) read = accessors_.read(s.output, width, values);
                if (!read) return fail(at, read.message());
                // Refusing an empty list of times here is what lets times.back() be used below.
                if (times.empty() || values.size() != times.size() * static_cast<size_t>(width))
                    return fail(
                        at, "has " + std::to_string(values.size() / static_cast<size_t>(width)) +
                                " values for " + std::to_string(times.size()) + " key times");
                if (!finite(times) || !finite(values)) return fail(at, "holds a non-number");
                for (size_t k = 0; k < times.size(); ++k) {
                    // Equal times are refused too. Times 0, 0.5, 0.5 fail at the third key. As
                    // they strictly rise, the last key is also the latest.
                    if (times[k] < 0 || (k > 0 && times[k] <= times[k - 1]))
                        return fail(at, "key times must start at 0 or later and rise");
                    channel.times.push_back(static_cast<float>(times[k]));
                    const double* v = &values[k * static_cast<size_t>(width)];
                    // Translations and rotations go through the same mirroring as the nodes' own,
                    // so a key equal to a node's resting value gives that same pose. Scale is
                    // copied, as in nodes().
                    if (channel.path == Model::Channel::Path::Rotation) {
                        const Quat q = mirroredRotation(v[0], v[1], v[2], v[3]);
                        channel.values.insert(channel.values.end(), {q.x, q.y, q.z, q.w});
                    } else if (channel.path == Model::Channel::Path::Translation) {
                        const Vec3 p = mirrored(v[0], v[1], v[2]);
                        channel.values.insert(channel.values.end(), {p.x, p.y, p.z});
                    } else {
                        channel.values.insert(channel.values.end(),
                                              {static_cast<float>(v[0]), static_cast<float>(v[1]),
                                               static_cast<float>(v[2])});
                    }
                }
                // The clip lasts until the latest key of any channel: channels ending at 1.2 and 2
                // give 2. A clip without channels keeps a length of 0.
                clip.length = std::max(clip.length, channel.times.back());
                clip.channels.push_back(std::move(channel));
            }
            out_.clips_.push_back(std::move(clip));
        }
        return Status::success();
    }

    const gltf::Model& in_;
    Model& out_;
    const std::string& file_;
    Accessors accessors_;
};

// Parses, decodes and converts into local objects, so a failure at any stage leaves `out` as the
// caller passed it.
Status GltfReader::read(const std::vector<uint8_t>& bytes, const std::string& name, Model& out) {
    gltf::TinyGLTF loader;
    gltf::Model in;
    std::string err, warn;
    if (bytes.empty()) return Status::failure(name + ": is empty, not a glTF binary file");
    if (!loader.LoadBinaryFromMemory(&in, &err, &warn, bytes.data(),
                                     static_cast<unsigned int>(bytes.size()), "")) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        return Status::failure(name + ": not a glTF binary file we can read: " +
                               (err.empty() ? "unknown error" : err));
    }
    // Must come before the conversion, whose accessors would otherwise take the coded bytes for
    // real numbers.
    if (Status undone = undoWordDeltas(in, name); !undone) return undone;
    Model converted;
    converted.fileName_ = name;
    GltfConversion conversion(in, converted, name);
    // Inside this if, `converted` is the Status and hides the Model of that name.
    if (Status converted = conversion.run(); !converted) return converted;
    // Member by member: a Model is an Object, whose handles stay with the one they were made for.
    out.fileName_ = std::move(converted.fileName_);
    // A member that the conversion starts to fill must be added to these moves as well, or it is
    // lost along with the local Model.
    out.meshes_ = std::move(converted.meshes_);
    out.materials_ = std::move(converted.materials_);
    out.nodes_ = std::move(converted.nodes_);
    out.roots_ = std::move(converted.roots_);
    out.skins_ = std::move(converted.skins_);
    out.clips_ = std::move(converted.clips_);
    return Status::success();
}

}  // namespace engine
