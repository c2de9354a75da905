// A model scaled unevenly is lit as the same shape stored already scaled: its normals follow
// the faces, not the scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/directional_light.h"
#include "engine/render/model.h"
#include "tests/engine/render/glb_bytes.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;
using engine::testing::near;

namespace {

// A .glb of one square, 2 m a side across x and z, sloping up by `slope` metres a metre of z,
// with the slope's own normal at every corner.
std::vector<uint8_t> slopeGlb(float slope) {
    const float n = 1 / std::sqrt(1 + slope * slope);
    const float positions[] = {-1, -slope, -1, 1, -slope, -1, 1, slope, 1, -1, slope, 1};
    const float normals[] = {0, n, -slope * n, 0, n, -slope * n,
                             0, n, -slope * n, 0, n, -slope * n};
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    std::vector<uint8_t> bin(sizeof positions + sizeof normals + sizeof indices);
    std::memcpy(bin.data(), positions, sizeof positions);
    std::memcpy(bin.data() + 48, normals, sizeof normals);
    std::memcpy(bin.data() + 96, indices, sizeof indices);
    while (bin.size() % 4) bin.push_back(0);
    const std::string s = std::to_string(slope);
    std::string json = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "Slope", "mesh": 0}],
        "meshes": [{"name": "Slope", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1},
            "indices": 2}]}],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
             "min": [-1, -)" +
                       s + R"(, -1], "max": [1, )" + s + R"(, 1]},
            {"bufferView": 1, "componentType": 5126, "count": 4, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5123, "count": 6, "type": "SCALAR"}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48},
                        {"buffer": 0, "byteOffset": 48, "byteLength": 48},
                        {"buffer": 0, "byteOffset": 96, "byteLength": 12}],
        "buffers": [{"byteLength": )" +
                       std::to_string(bin.size()) + "}]}";
    return engine::testing::glbBytes(json, bin);
}

struct ModelNormals : engine::testing::RenderFixture {
    std::unique_ptr<Model> read(float slope) {
        Result<std::unique_ptr<Model>> m = Model::parse(slopeGlb(slope), "slope.glb");
        EXPECT_TRUE(m) << m.message();
        return m ? std::move(*m) : nullptr;
    }
    // The colour at the middle of the picture with `model` at the origin, scaled by `scale`.
    Color middle(Model& model, Vec3 scale) {
        Entity& e = scene.createEntity("Slope");
        e.setLocalScale(scale);
        e.addComponent<MeshRenderer>().model = Ref<Model>(&model);
        const PixelImage pic = frame();
        e.setActive(false);
        return pic.at(kWidth / 2, kHeight / 2);
    }
};

TEST_F(ModelNormals, AModelScaledUnevenlyIsLitAsTheShapeStoredScaled) {
    cameraEntity.setPosition({0, 6, -6});
    cameraEntity.lookAt({0, 0, 0});
    Entity& sun = scene.createEntity("Sun");
    DirectionalLight& light = sun.addComponent<DirectionalLight>();
    light.intensity = 0.5f;  // well short of white, so that the colours compare
    light.ambientIntensity = 0.2f;
    sun.setEulerAngles({90, 0, 0});  // straight down: the light tells the slope's tilt
    scene.start();
    const std::unique_ptr<Model> steep = read(1), gentle = read(0.25f);
    ASSERT_TRUE(steep && gentle);
    const struct {
        const char* what;
        Model& model;
        Vec3 scale;
    } cases[] = {
        {"flattened", *steep, {1, 0.25f, 1}},
        {"stretched along z", *steep, {1, 1, 4}},
        {"flattened and mirrored", *steep, {-1, 0.25f, 1}},
    };
    const Color expected = middle(*gentle, {1, 1, 1});
    ASSERT_FALSE(near(expected, kBackground));
    ASSERT_LT(expected.g, 0.95f);
    ASSERT_FALSE(near(middle(*steep, {1, 1, 1}), expected, 0.05f));  // the light tells them apart
    for (const auto& c : cases) {
        const Color got = middle(c.model, c.scale);
        EXPECT_TRUE(near(got, expected))
            << c.what << ": " << got.r << " " << got.g << " " << got.b << " against " << expected.r
            << " " << expected.g << " " << expected.b;
    }
}

}  // namespace
