#include "engine/render/impl/model_drawer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/model.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;

namespace {

std::unique_ptr<Model> readModel(const std::string& name) {
    Result<std::unique_ptr<Model>> read =
        Model::readFile(std::string(VENUE_CONTENT_DIR) + "/models/" + name + ".glb");
    EXPECT_TRUE(read) << read.message();
    return read ? std::move(*read) : nullptr;
}

// One instance of each model's first primitive, at the origin.
render::ModelBatches batchesOf(const std::vector<const Model*>& models) {
    render::ModelBatches out;
    for (const Model* m : models) {
        render::ModelBatch& b = out.batches.emplace_back();
        b.model = m;
        b.instances = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, -1};
    }
    return out;
}

// A live reload replaces every model: the drawer frees the vertices of the ones that are gone
// and keeps those still drawn, and a new model read in again gets vertices of its own.
TEST(ModelDrawer, FreesTheVerticesOfModelsThatAreGoneAndKeepsTheOthers) {
    engine::testing::OffscreenRenderer& gl = engine::testing::OffscreenRenderer::shared();
    ASSERT_TRUE(gl.renderer) << "no offscreen renderer: " << gl.error;
    render::ModelDrawer drawer;
    ASSERT_TRUE(drawer.init());
    const glm::mat4 view(1.0f);
    auto draw = [&](const std::vector<const Model*>& models) {
        drawer.draw(batchesOf(models), view, {}, {});
        return drawer.modelsOnGpu();
    };

    std::unique_ptr<Model> chair = readModel("chair"), money = readModel("money_stack");
    ASSERT_TRUE(chair && money);
    EXPECT_EQ(draw({chair.get(), money.get()}), 2);
    EXPECT_EQ(draw({money.get()}), 2) << "a model not drawn in one picture keeps its vertices";

    chair.reset();
    EXPECT_EQ(draw({money.get()}), 1) << "the vertices of a model that is gone stay";
    std::unique_ptr<Model> chairAgain = readModel("chair");
    ASSERT_TRUE(chairAgain);
    EXPECT_EQ(draw({chairAgain.get(), money.get()}), 2);

    money.reset();
    chairAgain.reset();
    EXPECT_EQ(draw({}), 0) << "a picture without models still frees those that are gone";
}

}  // namespace
