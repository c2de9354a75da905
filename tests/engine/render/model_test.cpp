/*
 * Reads a generated mouse figure and checks the tree, skin, mesh and clips that come out, the
 * matrices a pose gives its joints, how clip time wraps or holds, and the message for each kind of
 * broken file. The pose tests put a ModelPose over the loaded model and apply a clip to it. The
 * refusal test takes the same file apart with Glb, changes its JSON, joins the parts again and
 * hands the bytes to Model::parse. Node, joint and accessor numbers written in the tests follow
 * the order in that file, so a regenerated figure with another order needs them changed.
 */
#include "engine/render/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/impl/model_pose.h"
#include "tests/engine/render/glb_bytes.h"

using engine::Model;
using engine::ModelPose;
using engine::Quat;
using engine::Result;
using engine::Vec3;
using nlohmann::json;

namespace {

const std::string kMouse = std::string(VENUE_CONTENT_DIR) + "/models/mouse.glb";

// A path that can't be opened gives an empty vector, because the stream is at its end from the
// start. The caller checks for that before Glb reads at fixed offsets.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A .glb split into its JSON and binary chunks, and put back together, so a test can break
// one thing in a good file.
struct Glb {
    json doc;
    std::vector<uint8_t> bin;

    // Needs a whole .glb with the JSON chunk first and the binary chunk second. The JSON's length
    // lies at byte 12, after the file header, and its text at byte 20, after the length and type
    // words. Lengths are copied as they lie, so the host must be little-endian like the format.
    explicit Glb(const std::vector<uint8_t>& bytes) {
        uint32_t jsonLength = 0, binLength = 0;
        std::memcpy(&jsonLength, &bytes[12], 4);
        doc = json::parse(bytes.begin() + 20, bytes.begin() + 20 + jsonLength);
        // Each chunk opens with four bytes of length and four of type. With 100 bytes of JSON the
        // binary length is at byte 120 and the data starts at 128.
        const size_t binStart = 20 + jsonLength + 8;
        std::memcpy(&binLength, &bytes[20 + jsonLength], 4);
        bin.assign(bytes.begin() + static_cast<long>(binStart),
                   bytes.begin() + static_cast<long>(binStart + binLength));
    }

    // The chunk and file lengths are worked out afresh from the edited parts, so a case breaks
    // what it means to break and not the container around it.
    std::vector<uint8_t> bytes() const { return engine::testing::glbBytes(doc.dump(), bin); }
};

// The buffer view of the first primitive's indices, and its compact form's settings.
json& indexView(Glb& g) {
    // The primitive names an accessor, and the accessor names the buffer view. The result refers
    // into g.doc, so what a case writes through it ends up in g.bytes().
    const int accessor = g.doc["meshes"][0]["primitives"][0]["indices"];
    const int view = g.doc["accessors"][accessor]["bufferView"];
    return g.doc["bufferViews"][view];
}
json& codedIndices(Glb& g) {
    return indexView(g)["extensions"]["VENUE_word_deltas"];
}

TEST(Model, AGeneratedFigureLoadsWithItsTreeSkinAndClips) {
    Result<std::unique_ptr<Model>> read = Model::readFile(kMouse);
    ASSERT_TRUE(read) << read.message();
    std::unique_ptr<Model> m = std::move(*read);

    ASSERT_EQ(m->roots().size(), 1u);
    const Model::Node& root = m->nodes()[static_cast<size_t>(m->roots()[0])];
    EXPECT_EQ(root.name, "Mouse");
    const int body = m->findNode("Body"), head = m->findNode("Head"), tail = m->findNode("Tail");
    ASSERT_GE(body, 0);
    EXPECT_EQ(m->nodes()[static_cast<size_t>(head)].parent, body);
    EXPECT_EQ(m->nodes()[static_cast<size_t>(tail)].parent, body);
    // The file is right handed with +x to the model's left; read back, the nose (the head) is
    // on +x, where the recipe put it.
    EXPECT_NEAR(m->nodes()[static_cast<size_t>(head)].translation.x, 0.06f, 1e-6f);
    // A name the model lacks gives -1 here, while findClip below gives a null pointer.
    EXPECT_EQ(m->findNode("Whiskers"), -1);

    ASSERT_EQ(m->skins().size(), 1u);
    // This order is what a vertex's joint numbers count in: 0 is the body, 1 the head, 2 the tail.
    // The next test relies on it.
    EXPECT_EQ(m->skins()[0].joints, (std::vector<int>{body, head, tail}));
    // At rest every joint's matrix is the same: each inverse bind matrix undoes its joint's
    // rest placement, so the mesh stands as it is stored.
    const std::vector<Model::Matrix> rest = ModelPose(*m).jointMatrices(0);
    for (size_t j = 1; j < rest.size(); ++j)
        for (size_t i = 0; i < 16; ++i) EXPECT_NEAR(rest[j][i], rest[0][i], 1e-6f) << j;

    ASSERT_EQ(m->meshes().size(), 1u);
    const Model::Primitive& p = m->meshes()[0].primitives[0];
    EXPECT_GT(p.vertexCount(), 100u);
    // Four joint numbers and four colour values a vertex, so those of vertex v start at v * 4.
    EXPECT_EQ(p.joints.size(), p.vertexCount() * 4);
    EXPECT_EQ(p.colors.size(), p.vertexCount() * 4);
    EXPECT_EQ(m->materials()[static_cast<size_t>(p.material)].name, "body");

    const Model::Clip* walk = m->findClip("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_NEAR(walk->length, 0.3f, 1e-6f);
    EXPECT_NE(m->findClip("idle"), nullptr);
    EXPECT_EQ(m->findClip("dance"), nullptr);
}

// A vertex bound to one joint turns with it about the joint's own origin.
TEST(Model, AVertexBoundToAJointTurnedNinetyDegreesLandsWhereTheMathsSays) {
    Result<std::unique_ptr<Model>> read = Model::readFile(kMouse);
    ASSERT_TRUE(read) << read.message();
    std::unique_ptr<Model> m = std::move(*read);
    const int tail = m->findNode("Tail");
    // Transforming the zero point leaves just the matrix's translation, which is the joint's
    // origin.
    const Vec3 joint = engine::transformPoint(m->restMatrix(tail), {});
    // The tip of the tail: the vertex bound to the tail (joint 2 of the skin) farthest back.
    const Model::Primitive& p = m->meshes()[0].primitives[0];
    // vertexCount() stands for "none found yet", so the first match is taken whatever its x. A
    // first weight of 255 is the full weight, so no other joint pulls at the vertex and its path
    // is a plain rotation.
    size_t tip = p.vertexCount();
    for (size_t v = 0; v < p.vertexCount(); ++v)
        if (p.joints[v * 4] == 2 && p.weights[v * 4] == 255 &&
            (tip == p.vertexCount() || p.positions[v * 3] < p.positions[tip * 3]))
            tip = v;
    // Without a match, tip would still be one past the last vertex and the reads below would run
    // off the arrays.
    ASSERT_LT(tip, p.vertexCount());
    const Vec3 stored{p.positions[tip * 3], p.positions[tip * 3 + 1], p.positions[tip * 3 + 2]};
    const ModelPose rest(*m);
    // The offset is measured from where the skin puts the vertex at rest, not from its stored
    // position, so that it is in the same space as the joint's origin.
    const Vec3 at = engine::transformPoint(rest.jointMatrices(0)[2], stored);
    EXPECT_LT(at.x, joint.x - 0.05f);  // behind the joint, in metres

    // A clip with a single key at time 0, which turns the tail and nothing else.
    Model::Clip turn{"turn", 0, {}};
    Model::Channel c;
    // Channels name a node of the model, while jointMatrices is indexed by joint of the skin: the
    // same tail is node `tail` here and joint 2 below.
    c.node = tail;
    c.path = Model::Channel::Path::Rotation;
    c.times = {0};
    const Quat q = Quat::angleAxis(90, Vec3::up());
    // A rotation key is four values in the order x, y, z, w.
    c.values = {q.x, q.y, q.z, q.w};
    turn.channels.push_back(c);
    ModelPose pose(*m);
    pose.apply(turn, 0, true);

    // Turned 90 degrees about +y, -x becomes +z: the offset from the joint swings round.
    const Vec3 offset = at - joint;
    const Vec3 moved = engine::transformPoint(pose.jointMatrices(0)[2], stored);
    // For example, an offset of (-0.1, 0.02, 0) becomes (0, 0.02, 0.1): x takes the old z, y
    // stays, and z takes the old x negated.
    EXPECT_NEAR(moved.x, joint.x + offset.z, 1e-5f);
    EXPECT_NEAR(moved.y, joint.y + offset.y, 1e-5f);
    EXPECT_NEAR(moved.z, joint.z - offset.x, 1e-5f);
    // The head's joint is not moved by the tail's turn.
    EXPECT_EQ(pose.jointMatrices(0)[1], rest.jointMatrices(0)[1]);
}

TEST(Model, ClipsWrapWhenTheyLoopAndHoldTheirEndWhenNot) {
    Result<std::unique_ptr<Model>> read = Model::readFile(kMouse);
    ASSERT_TRUE(read) << read.message();
    std::unique_ptr<Model> m = std::move(*read);
    const Model::Clip& walk = *m->findClip("walk");
    // Builds a new pose on each call, so nothing is left over from an earlier time when two
    // rotations are compared.
    auto tailAt = [&](double t, bool loop) {
        ModelPose pose(*m);
        pose.apply(walk, t, loop);
        return pose.nodes()[static_cast<size_t>(m->findNode("Tail"))].rotation;
    };
    // The clip is 0.3 long, so 0.1 and 1.0 are the same point of the loop, three rounds apart.
    // Angles are in degrees.
    EXPECT_LT(engine::angleBetween(tailAt(0.1, true), tailAt(0.1 + 3 * walk.length, true)), 0.01f);
    // Time 10 is far past the end, and without looping it must give the same rotation as the end
    // itself.
    EXPECT_LT(engine::angleBetween(tailAt(walk.length, false), tailAt(10, false)), 0.01f);
    // A clip that left the tail still would pass both checks above; this one makes sure that it
    // swings.
    EXPECT_GT(engine::angleBetween(tailAt(0, true), tailAt(walk.length / 4, true)), 10.0f);
}

TEST(Model, BadFilesAreRefusedNamingWhatIsWrong) {
    const std::vector<uint8_t> good = readBytes(kMouse);
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* what;
        std::function<void(Glb&)> breakIt;
        std::string message;
    };
    // Each message is the part of the error that names the place and the cause. The compact index
    // cases leave out the place and start at the extension's name.
    const std::vector<Case> cases = {
        {"lines, not triangles", [](Glb& g) { g.doc["meshes"][0]["primitives"][0]["mode"] = 1; },
         "mesh 0 \"Mouse\", primitive 0: draws mode 1, only triangles (4)"},
        {"no normals",
         [](Glb& g) { g.doc["meshes"][0]["primitives"][0]["attributes"].erase("NORMAL"); },
         "mesh 0 \"Mouse\", primitive 0: has no NORMAL"},
        {"indices that are no scalars",
         [](Glb& g) { g.doc["meshes"][0]["primitives"][0]["indices"] = 1; },
         "mesh 0 \"Mouse\", primitive 0: indices: accessor 1 has 3 components an element, "
         "expected 1"},
        {"an accessor past its buffer", [](Glb& g) { g.doc["accessors"][2]["count"] = 100000; },
         "mesh 0 \"Mouse\", primitive 0: NORMAL: accessor 2 reaches past the end of its buffer"},
        {"a matrix on a node",
         [](Glb& g) {
             // This is the identity matrix, which would move nothing: the node is refused for
             // having a matrix at all.
             g.doc["nodes"][1]["matrix"] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
         },
         "node 1 \"Head\": has a matrix; give translation, rotation and scale"},
        {"two parents", [](Glb& g) { g.doc["nodes"][4]["children"].push_back(1); },
         "node 1 \"Head\": has two parents or is its own"},
        {"a cycle", [](Glb& g) { g.doc["nodes"][1]["children"] = {4}; }, "is in a cycle"},
        {"a skinned mesh without a skin", [](Glb& g) { g.doc["nodes"][3].erase("skin"); },
         "node 3 \"Mesh\": draws skinned mesh \"Mouse\" without a skin"},
        {"a joint that is no node", [](Glb& g) { g.doc["skins"][0]["joints"][1] = 40; },
         "names joint node 40, which does not exist"},
        {"a mesh joint beyond the skin",
         [](Glb& g) {
             // With one joint left, only joint number 0 is valid, and the mesh still names joint
             // 1. The inverse bind matrices go too, since they were stored for three joints and
             // their count could be refused first.
             g.doc["skins"][0]["joints"] = {0};
             g.doc["skins"][0].erase("inverseBindMatrices");
         },
         "node 3 \"Mesh\": mesh \"Mouse\" names joint 1 of a skin with 1"},
        {"cubic-spline keys",
         [](Glb& g) { g.doc["animations"][0]["samplers"][0]["interpolation"] = "CUBICSPLINE"; },
         "clip 0 \"idle\", channel 0: uses cubic-spline keys; only LINEAR and STEP"},
        {"a clip on a missing node",
         [](Glb& g) { g.doc["animations"][1]["channels"][0]["target"]["node"] = 99; },
         "clip 1 \"walk\", channel 0: targets a node that does not exist"},
        {"two clips of one name", [](Glb& g) { g.doc["animations"][1]["name"] = "idle"; },
         "clip 1 \"idle\": has the name of an earlier clip"},
        {"a buffer in another file", [](Glb& g) { g.doc["buffers"][0]["uri"] = "elsewhere.bin"; },
         "not a glTF binary file we can read"},
        {"compact indices of three-byte words", [](Glb& g) { codedIndices(g)["wordSize"] = 3; },
         ": VENUE_word_deltas: word size 3, expected 2 or 4"},
        {"compact indices a byte apart", [](Glb& g) { codedIndices(g)["distance"] = 1; },
         ": VENUE_word_deltas: distance 1 is not a whole number of words of 2 bytes"},
        {"compact indices without a distance", [](Glb& g) { codedIndices(g).erase("distance"); },
         ": VENUE_word_deltas: needs a whole wordSize and distance"},
        {"compact indices past the buffer",
         [](Glb& g) { indexView(g)["byteOffset"] = g.bin.size(); },
         ": VENUE_word_deltas: reaches past the end of its buffer"},
    };
    for (const Case& c : cases) {
        // Taken apart anew from the good bytes for each case, so that one case's damage doesn't
        // carry into the next.
        Glb glb(good);
        c.breakIt(glb);
        const Result<std::unique_ptr<Model>> m = Model::parse(glb.bytes(), "bad.glb");
        EXPECT_FALSE(m) << c.what;
        // rfind from position 0 finds the text only at the very start, so this asks that the
        // message begin with the name given to parse.
        EXPECT_EQ(m.message().rfind("bad.glb: ", 0), 0u) << c.what << ": " << m.message();
        EXPECT_NE(m.message().find(c.message), std::string::npos) << c.what << ": " << m.message();
    }

    const Result<std::unique_ptr<Model>> empty = Model::parse({}, "empty.glb");
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.message(), "empty.glb: is empty, not a glTF binary file");
    // Twelve bytes, as long as the .glb file header, but with none of its contents.
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'};
    const Result<std::unique_ptr<Model>> hello = Model::parse(text, "hello.glb");
    EXPECT_FALSE(hello);
    EXPECT_EQ(hello.message().rfind("hello.glb: not a glTF binary file we can read", 0), 0u)
        << hello.message();
    const Result<std::unique_ptr<Model>> absent = Model::readFile("/nonexistent/model.glb");
    EXPECT_FALSE(absent);
    EXPECT_EQ(absent.message(), "/nonexistent/model.glb: no such model file");
    // A truncated file is refused, not read past its end.
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    // The header still states the full length, though only half of the bytes are there. Only the
    // start of the message is checked, so the test doesn't depend on which part the cut falls in.
    const Result<std::unique_ptr<Model>> half = Model::parse(cut, "cut.glb");
    EXPECT_FALSE(half);
    EXPECT_EQ(half.message().rfind("cut.glb: ", 0), 0u) << half.message();
}

}  // namespace
