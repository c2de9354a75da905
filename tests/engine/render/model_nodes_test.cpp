/*
 * Checks that starting the scene gives an entity with ModelNodes the model's node tree as
 * children, and that a child already there with a node's name is moved into that node's place.
 */
#include "engine/render/model_nodes.h"

#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/render/model.h"

using engine::Entity;
using engine::Model;
using engine::ModelNodes;

namespace {

TEST(ModelNodes, PlacesTheNodeTreeAndMovesAWrittenChildIntoItsNode) {
    engine::Result<std::unique_ptr<Model>> read =
        Model::readFile(std::string(VENUE_CONTENT_DIR) + "/models/mouse.glb");
    ASSERT_TRUE(read) << read.message();
    // Declared before the scene and so destroyed after it: the component is only given a pointer
    // to the model, which this unique_ptr owns.
    std::unique_ptr<Model> model = std::move(*read);
    engine::Platform platform;
    engine::Scene scene(platform);
    Entity& figure = scene.createEntity("Figure");
    figure.setPosition({10, 0, 0});
    // Written in the template: a place on the tail that something else follows.
    Entity& tail = scene.createEntity("Tail", &figure);
    Entity& tag = scene.createEntity("Ribbon", &tail);
    figure.addComponent<ModelNodes>().model = engine::Ref<Model>(model.get());
    scene.start();

    Entity* root = figure.findChild("Mouse");
    ASSERT_NE(root, nullptr);
    Entity* body = root->findChild("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->findChild("Head"), nullptr);
    EXPECT_EQ(body->findChild("Tail"), &tail);  // moved, not made twice
    EXPECT_EQ(tag.parent(), &tail);
    EXPECT_EQ(root->findChild("Mesh"), nullptr);  // the skinned mesh's node is no place
    const engine::Vec3 rest =
        engine::transformPoint(model->restMatrix(model->findNode("Tail")), {});
    // The rest place is relative to the figure, which stands at x = 10, so the offset is added to
    // x alone.
    EXPECT_NEAR(tail.position().x, 10 + rest.x, 1e-5f);
    EXPECT_NEAR(tail.position().y, rest.y, 1e-5f);
}

}  // namespace
