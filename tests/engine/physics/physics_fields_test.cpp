/*
 * Checks that physics component fields given as data reach the components and that unusable values
 * are refused with a clear message. Two tests go through the scene loader: one steps a loaded
 * scene and looks at where the bodies end up, the other expects the load to fail. The fixture test
 * skips the loader and calls the registered field setters directly, so it sees a setter's bare
 * message without the file, entity and field that the loader puts before it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics_components.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/register_engine_types.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/content_library.h"
#include "engine/scene/load_context.h"
#include "engine/scene/scene_loader.h"

using engine::DataValue;
using engine::Entity;
using engine::Platform;
using engine::Scene;

namespace {

using engine::NoReferences;

DataValue vec(double x, double y, double z) {
    return DataValue::array({DataValue::number(x), DataValue::number(y), DataValue::number(z)});
}

struct PhysicsFields : ::testing::Test {
    engine::ComponentRegistry registry;
    // Setters take a load context; the values set here are numbers, flags, vectors and a string,
    // none naming another object.
    NoReferences ctx;
    // Members are built in this order and destroyed in reverse: the scene needs the platform, and
    // the entity reference needs the scene.
    Platform platform;
    Scene scene{platform};
    Entity& entity = scene.createEntity("e");

    void SetUp() override { engine::registerPhysicsComponents(registry); }

    // Sets one field by name as the scene loader does; returns the error, empty on success.
    std::string set(engine::Object& target, const std::string& type, const std::string& field,
                    const DataValue& value) {
        // The type string alone picks the setter, so it must name the target's own class. A failed
        // lookup returns its own text, which keeps a missing registration apart from a refused
        // value.
        const auto* info = registry.component(type);
        if (!info) return "no type";
        const auto* setter = info->field(field);
        if (!setter) return "no field";
        return (*setter)(target, value, ctx).message();
    }
};

// A scene file's physics fields, as the bodies then behave: a ball falls through a trigger onto a
// floor whose box is set by its center and size, and a capsule lands on its own half height;
// bodies without gravity or held kinematic stay where they were put.
TEST(PhysicsFieldsInAScene, BodiesMoveAsTheirFieldsSay) {
    // The zone spans y 1.25 to 1.75, between the ball's start at 3 and the floor's top at -0.5 +
    // 1/2 = 0, so a trigger that blocked would hold the ball well above its expected height.
    const std::string text = R"({"scene": "physics", "entities": [
        {"name": "Floor", "components": [
            {"type": "BoxCollider", "fields": {"center": [0, -0.5, 0], "size": [20, 1, 20]}}]},
        {"name": "Zone", "position": [0, 1.5, 0], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 0.5, 4]}}]},
        {"name": "Ball", "position": [0, 3, 0], "components": [
            {"type": "SphereCollider", "fields": {"radius": 0.5}},
            {"type": "Rigidbody", "fields": {"mass": 2}}]},
        {"name": "Post", "position": [3, 3, 0], "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 2}},
            {"type": "Rigidbody", "fields": {"mass": 1}}]},
        {"name": "Floating", "position": [-3, 3, 0], "components": [
            {"type": "SphereCollider"}, {"type": "Rigidbody", "fields": {"useGravity": false}}]},
        {"name": "Held", "position": [-6, 3, 0], "components": [
            {"type": "SphereCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": true}}]}
    ]})";
    engine::ComponentRegistry registry;
    engine::registerEngineTypes(registry);
    engine::ContentLibrary library;
    Platform platform;
    Scene scene{platform};
    const engine::Status loaded =
        engine::SceneLoader::loadFromString(text, "physics.json", scene, registry, library);
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    scene.start();
    // 180 frames of 1/60 s give three seconds for the falling bodies to land and settle.
    for (int frame = 0; frame < 180; ++frame) scene.update(1.0f / 60);

    engine::RaycastHit hit;
    // The ray starts at x 8, z 8, inside the floor's reach of 10 each way but clear of the bodies,
    // which stand along z = 0; going down from y 5 it meets only the floor.
    ASSERT_TRUE(scene.system<engine::PhysicsWorld>().raycast({8, 5, 8}, {0, -1, 0}, 10, ~0u, &hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-3);  // the floor's top face, from its center and size
    // Resting centers sit above the floor by the radius, 0.5, for the ball and by half the height,
    // 2 / 2 = 1, for the capsule. The wider tolerance leaves room for contact settling.
    EXPECT_NEAR(scene.find("Ball")->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(scene.find("Post")->position().y, 1.0f, 0.05f);
    // These two also stand over the floor, so a field that was ignored would show as a drop from
    // 3.
    EXPECT_NEAR(scene.find("Floating")->position().y, 3.0f, 1e-4);
    EXPECT_NEAR(scene.find("Held")->position().y, 3.0f, 1e-4);
}

// A value a body cannot use is refused at load, naming the file, the entity and the field.
TEST(PhysicsFieldsInAScene, ValuesABodyCannotUseAreRefusedByEntityAndField) {
    struct Case {
        const char* component;
        const char* field;
        const char* what;
    };
    // An empty last entry checks only that the message names the field, leaving the wording for a
    // wrong value type open. The number 1 is not accepted as a boolean.
    const Case cases[] = {
        {R"({"type": "BoxCollider", "fields": {"size": [1, -1, 1]}})", "size",
         "size must not be negative"},
        {R"({"type": "SphereCollider", "fields": {"radius": -0.1}})", "radius",
         "radius must not be negative"},
        {R"({"type": "CapsuleCollider", "fields": {"height": -2}})", "height",
         "height must not be negative"},
        {R"({"type": "Rigidbody", "fields": {"mass": 0}})", "mass", "mass must be positive"},
        {R"({"type": "Rigidbody", "fields": {"mass": "heavy"}})", "mass", ""},
        {R"({"type": "Rigidbody", "fields": {"useGravity": 1}})", "useGravity", ""},
    };
    engine::ComponentRegistry registry;
    engine::registerEngineTypes(registry);
    engine::ContentLibrary library;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        Platform platform;
        Scene scene{platform};
        // The component text is pasted in unescaped, so each case must be a complete JSON object.
        const std::string text = std::string(R"({"scene": "s", "entities": [{"name": "Crate", )") +
                                 R"("components": [)" + c.component + "]}]}";
        const engine::Status r =
            engine::SceneLoader::loadFromString(text, "crate.json", scene, registry, library);
        ASSERT_FALSE(r.ok());
        EXPECT_THAT(r.message(), ::testing::StartsWith("crate.json: entity \"Crate\""));
        // For the first case this looks for: field "size": size must not be negative.
        EXPECT_THAT(r.message(),
                    ::testing::HasSubstr(std::string("field \"") + c.field + "\": " + c.what));
        // A refused component must not leave its entity behind in the scene.
        EXPECT_TRUE(scene.entities().empty());
    }
}

TEST_F(PhysicsFields, SetsValuesAndRejectsWhatCannotBeUsed) {
    // The cast is unchecked and relies on the registry creating a BoxCollider under that name.
    auto& box = static_cast<engine::BoxCollider&>(
        registry.component("BoxCollider")->createComponent(entity));
    EXPECT_EQ(set(box, "BoxCollider", "isTrigger", DataValue::boolean(true)), "");
    EXPECT_EQ(set(box, "BoxCollider", "center", vec(0, 1, 0)), "");
    EXPECT_EQ(set(box, "BoxCollider", "size", vec(2, 3, 4)), "");
    EXPECT_TRUE(box.isTrigger);
    EXPECT_EQ(box.center, (engine::Vec3{0, 1, 0}));
    EXPECT_EQ(box.size, (engine::Vec3{2, 3, 4}));
    // One negative axis refuses the whole vector: the valid x and z of 1 are not written either,
    // and the size stays 2, 3, 4.
    EXPECT_EQ(set(box, "BoxCollider", "size", vec(1, -1, 1)), "size must not be negative");
    EXPECT_EQ(box.size, (engine::Vec3{2, 3, 4}));

    auto& sphere = entity.addComponent<engine::SphereCollider>();
    EXPECT_EQ(set(sphere, "SphereCollider", "radius", DataValue::number(-0.1)),
              "radius must not be negative");
    EXPECT_EQ(set(sphere, "SphereCollider", "radius", DataValue::number(0.3)), "");
    EXPECT_FLOAT_EQ(sphere.radius, 0.3f);

    auto& capsule = entity.addComponent<engine::CapsuleCollider>();
    EXPECT_EQ(set(capsule, "CapsuleCollider", "height", DataValue::number(-2)),
              "height must not be negative");
    EXPECT_EQ(set(capsule, "CapsuleCollider", "height", DataValue::number(1.5)), "");
    EXPECT_FLOAT_EQ(capsule.height, 1.5f);

    auto& rb = entity.addComponent<engine::Rigidbody>();
    // Zero is already refused for mass, unlike the sizes above, whose messages rule out only
    // negative values.
    EXPECT_EQ(set(rb, "Rigidbody", "mass", DataValue::number(0)), "mass must be positive");
    EXPECT_EQ(set(rb, "Rigidbody", "mass", DataValue::number(2.5)), "");
    EXPECT_EQ(set(rb, "Rigidbody", "useGravity", DataValue::boolean(false)), "");
    EXPECT_EQ(set(rb, "Rigidbody", "isKinematic", DataValue::boolean(true)), "");
    EXPECT_FLOAT_EQ(rb.mass, 2.5f);
    EXPECT_FALSE(rb.useGravity);
    EXPECT_TRUE(rb.isKinematic);
    // Setting mass succeeded above, so a non-empty result here comes from the setter refusing the
    // string and not from a failed lookup.
    EXPECT_NE(set(rb, "Rigidbody", "mass", DataValue::string("heavy")), "");
}

}  // namespace
