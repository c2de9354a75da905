/*
 * Loads a model from disk and answers questions about its node tree and clips. load() resolves the
 * path, readFile() fetches the bytes, and parse() has GltfReader fill a fresh Model, whose
 * contents load() then takes over. The matrix functions at the end are column major and serve
 * restMatrix(), which chains node placements up to the root.
 */
#include "engine/render/model.h"

#include <filesystem>
#include <fstream>

#include "engine/render/impl/gltf_reader.h"
#include "engine/scene/data_value.h"
#include "engine/scene/load_context.h"

namespace engine {
namespace {

constexpr std::uintmax_t kMaxFileBytes = 32u << 20;  // far above any model of ours

}  // namespace

Result<std::unique_ptr<Model>> Model::readFile(const std::string& path) {
    namespace fs = std::filesystem;
    // Passing an error code picks the overloads that report failure through it instead of
    // throwing.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return Status::failure(path + ": no such model file", Status::Kind::NotFound);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxFileBytes)
        return Status::failure(path + ": " + (ec ? "cannot read its size" : "larger than 32 MiB"));
    // One read of the size the file has (byte by byte, the reading cost as much as the parse).
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank since its size was taken fails the read, and one that grew still has a
    // byte to peek at; both are refused rather than parsed in part.
    if (!in || in.peek() != std::ifstream::traits_type::eof())
        return Status::failure(path + ": cannot be read");
    return parse(bytes, path);
}

Result<std::unique_ptr<Model>> Model::parse(const std::vector<uint8_t>& bytes,
                                            const std::string& name) {
    auto model = std::make_unique<Model>();
    if (Status s = GltfReader::read(bytes, name, *model); !s) return s;
    return model;
}

Status Model::load(const std::string& file, const std::string& contentDirectory) {
    const std::string path =
        contentDirectory.empty() ? file : (std::filesystem::path(contentDirectory) / file).string();
    Result<std::unique_ptr<Model>> readModel = readFile(path);
    if (!readModel) return readModel.status();
    // Nothing is moved until the read has succeeded, so a failed load leaves this model as it was.
    // A successful one replaces the lists, so pointers from an earlier findClip() must not be kept
    // across it.
    std::unique_ptr<Model>& read = *readModel;
    fileName_ = std::move(read->fileName_);
    meshes_ = std::move(read->meshes_);
    materials_ = std::move(read->materials_);
    nodes_ = std::move(read->nodes_);
    roots_ = std::move(read->roots_);
    skins_ = std::move(read->skins_);
    clips_ = std::move(read->clips_);
    return Status::success();
}

// The first match in node order wins when names repeat.
int Model::findNode(const std::string& name) const {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].name == name) return static_cast<int>(i);
    return -1;
}

const Model::Clip* Model::findClip(const std::string& name) const {
    for (const Clip& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

// Walks from the node up to its root, putting each parent's matrix on the left so that it applies
// after the child's. A child at x = 3 under a parent at x = 1 with scale 2 ends up at 1 + 2 * 3 =
// 7. A negative node gives the identity.
Model::Matrix Model::restMatrix(int node) const {
    Matrix m = composeMatrix({}, Quat::identity(), Vec3::one());
    for (int at = node; at >= 0; at = nodes_[static_cast<size_t>(at)].parent) {
        const Node& n = nodes_[static_cast<size_t>(at)];
        m = multiply(composeMatrix(n.translation, n.rotation, n.scale), m);
    }
    return m;
}

void Model::declareFields(Fields<Model>& f) {
    f.addWithContext(
        "file",
        [](Model& m, const DataValue& v, const LoadContext& ctx) {
            if (!v.isString()) {
                return Status::failure(std::string("expected the model's file name, got ") +
                                       DataValue::describe(v.kind()));
            }
            return m.load(v.asString(), ctx.contentDirectory());
        },
        valueShape<std::string>());
}

// The first three columns are the turned axes, each stretched by its own scale factor, and the
// fourth is the translation.
Model::Matrix composeMatrix(Vec3 t, Quat q, Vec3 s) {
    const Vec3 x = q * Vec3::right(), y = q * Vec3::up(), z = q * Vec3::forward();
    return {x.x * s.x, x.y * s.x, x.z * s.x, 0, y.x * s.y, y.y * s.y, y.z * s.y, 0,
            z.x * s.z, z.y * s.z, z.z * s.z, 0, t.x,       t.y,       t.z,       1};
}

// The product applies b first, then a. Element (row, col) sits at col * 4 + row.
Model::Matrix multiply(const Model::Matrix& a, const Model::Matrix& b) {
    Model::Matrix out{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[static_cast<size_t>(k * 4 + row)] * b[static_cast<size_t>(col * 4 + k)];
            out[static_cast<size_t>(col * 4 + row)] = sum;
        }
    return out;
}

// Takes the point's w as 1 and skips the bottom row, which is 0, 0, 0, 1 in what composeMatrix()
// builds and in products of those.
Vec3 transformPoint(const Model::Matrix& m, Vec3 p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

}  // namespace engine
