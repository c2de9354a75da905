#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/register_physics_components.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/component_registry.h"
#include "tests/support/no_references.h"

using engine::DataValue;
using engine::Entity;
using engine::Platform;
using engine::Scene;
using ::testing::ElementsAre;

namespace {

using engine::testing::NoReferences;

DataValue vec(double x, double y, double z) {
    return DataValue::array({DataValue::number(x), DataValue::number(y), DataValue::number(z)});
}

struct PhysicsFields : ::testing::Test {
    engine::ComponentRegistry registry;
    NoReferences ctx;
    Platform platform;
    Scene scene{platform};
    Entity& entity = scene.createEntity("e");

    void SetUp() override { engine::registerPhysicsComponents(registry); }

    // Sets one field by name as the scene loader does; returns the error, empty on success.
    std::string set(engine::Object& target, const std::string& type, const std::string& field,
                    const DataValue& value) {
        const auto* info = registry.component(type);
        if (!info) return "no type";
        const auto* setter = info->field(field);
        if (!setter) return "no field";
        std::string err;
        return (*setter)(target, value, ctx, err) ? "" : err;
    }
};

TEST_F(PhysicsFields, TypesDeclareTheirFields) {
    EXPECT_THAT(registry.component("BoxCollider")->fieldNames,
                ElementsAre("isTrigger", "center", "size"));
    EXPECT_THAT(registry.component("SphereCollider")->fieldNames,
                ElementsAre("isTrigger", "center", "radius"));
    EXPECT_THAT(registry.component("CapsuleCollider")->fieldNames,
                ElementsAre("isTrigger", "center", "radius", "height"));
    EXPECT_THAT(registry.component("Rigidbody")->fieldNames,
                ElementsAre("mass", "useGravity", "isKinematic"));
}

TEST_F(PhysicsFields, SetsValuesAndRejectsWhatCannotBeUsed) {
    auto& box = static_cast<engine::BoxCollider&>(
        registry.component("BoxCollider")->createComponent(entity));
    EXPECT_EQ(set(box, "BoxCollider", "isTrigger", DataValue::boolean(true)), "");
    EXPECT_EQ(set(box, "BoxCollider", "center", vec(0, 1, 0)), "");
    EXPECT_EQ(set(box, "BoxCollider", "size", vec(2, 3, 4)), "");
    EXPECT_TRUE(box.isTrigger);
    EXPECT_EQ(box.center, (engine::Vec3{0, 1, 0}));
    EXPECT_EQ(box.size, (engine::Vec3{2, 3, 4}));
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
    EXPECT_EQ(set(rb, "Rigidbody", "mass", DataValue::number(0)), "mass must be positive");
    EXPECT_EQ(set(rb, "Rigidbody", "mass", DataValue::number(2.5)), "");
    EXPECT_EQ(set(rb, "Rigidbody", "useGravity", DataValue::boolean(false)), "");
    EXPECT_EQ(set(rb, "Rigidbody", "isKinematic", DataValue::boolean(true)), "");
    EXPECT_FLOAT_EQ(rb.mass, 2.5f);
    EXPECT_FALSE(rb.useGravity);
    EXPECT_TRUE(rb.isKinematic);
    EXPECT_NE(set(rb, "Rigidbody", "mass", DataValue::string("heavy")), "");
}

}  // namespace
