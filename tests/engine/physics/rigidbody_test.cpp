/*
 * Runs rigid bodies in a real scene and checks their motion against simple mechanics: gravity,
 * impulses, resting contact and layer filtering. Each test creates a body above a static floor,
 * advances the scene by whole physics steps, then reads the entity's position and the body's
 * velocity. Several tests change an entity, collider or flag between steps, covering both
 * directions of the exchange: the body moves the entity, and edits to the entity move the body.
 */
#include "engine/physics/rigidbody.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "tests/engine/physics/contact_log.h"
#include "tests/support/frame_length.h"

using engine::BoxCollider;
using engine::Entity;
using engine::PhysicsLayers;
using engine::PhysicsWorld;
using engine::Platform;
using engine::Rigidbody;
using engine::Scene;
using engine::Vec3;
using engine::testing::ContactLog;
using engine::testing::countOf;

namespace {

using engine::testing::kPhysicsStep;

struct BodyFixture : ::testing::Test {
    // Declared before the scene and so destroyed after it, because contact logs living in the
    // scene write to this journal.
    std::vector<std::string> journal;
    Platform platform;
    Scene scene{platform};
    PhysicsWorld& world = scene.system<PhysicsWorld>();
    Entity* floor = nullptr;

    void SetUp() override {
        scene.start();
        floor = &scene.createEntity("floor");
        floor->setPosition({0, -0.5f, 0});  // top face at y = 0
        // The floor has a collider but no rigid body, so it stays put while bodies land on it.
        floor->addComponent<BoxCollider>().size = {20, 1, 20};
    }
    // A unit box with a rigid body; the collider joins after the body.
    Rigidbody& crate(Vec3 position, float mass = 1) {
        Entity& e = scene.createEntity("crate");
        e.setPosition(position);
        auto& rb = e.addComponent<Rigidbody>();
        // Set while the body still has no collider, so the mass is in place before simulation
        // begins.
        rb.mass = mass;
        e.addComponent<BoxCollider>();
        return rb;
    }
    void seconds(float s) {
        // Adding 0.5 rounds to the nearest step count. Plain truncation could lose a step when the
        // float division lands just below a whole number.
        for (int i = 0, n = int(s / kPhysicsStep + 0.5f); i < n; ++i) scene.update(kPhysicsStep);
    }
};

TEST_F(BodyFixture, FallsUnderGravityAndRestsOnTheFloor) {
    Rigidbody& rb = crate({0, 3, 0});
    scene.update(kPhysicsStep);
    EXPECT_LT(rb.entity().position().y, 3.0f);
    EXPECT_LT(rb.velocity().y, 0.0f);
    seconds(3);
    // Half the unit box's height above the floor top at y = 0.
    EXPECT_NEAR(rb.entity().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb.velocity().length(), 0.0f, 0.05f);
}

TEST_F(BodyFixture, FreeFallMatchesGravity) {
    Rigidbody& rb = crate({0, 50, 0});
    seconds(1);
    EXPECT_NEAR(rb.velocity().y, -9.81f, 0.05f);
    // The exact drop is 4.905 m. The tolerance is wider than for velocity because stepwise
    // integration departs slightly from the true parabola.
    EXPECT_NEAR(rb.entity().position().y, 50 - 0.5f * 9.81f, 0.15f);
}

TEST_F(BodyFixture, ImpulseChangesVelocityByImpulseOverMass) {
    Rigidbody& rb = crate({0, 5, 0}, 2);
    rb.useGravity = false;
    scene.update(kPhysicsStep);
    rb.addImpulse({4, 0, 0});
    // Read before any further update, so the impulse must act at once: 4 / 2 = 2 m/s, which then
    // covers 1 m in half a second.
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-5f);
    seconds(0.5f);
    EXPECT_NEAR(rb.entity().position().x, 1.0f, 0.01f);
    EXPECT_NEAR(rb.entity().position().y, 5.0f, 1e-4f);
}

TEST_F(BodyFixture, ImpulseBeforeTheColliderIsKept) {
    Entity& e = scene.createEntity("piece");
    e.setPosition({0, 5, 0});
    auto& rb = e.addComponent<Rigidbody>();
    rb.mass = 0.5f;
    rb.useGravity = false;
    // With no collider yet, the body has to hold this velocity itself, 1 / 0.5 = 2 m/s, and hand
    // it over when simulation starts.
    rb.addImpulse({0, 0, 1});
    EXPECT_FALSE(rb.simulated());
    EXPECT_NEAR(rb.velocity().z, 2.0f, 1e-5f);
    e.addComponent<BoxCollider>();
    EXPECT_TRUE(rb.simulated());
    EXPECT_NEAR(rb.velocity().z, 2.0f, 1e-5f);
    seconds(0.5f);
    EXPECT_NEAR(e.position().z, 1.0f, 0.01f);
}

TEST_F(BodyFixture, GravityOffKeepsItStillUntilSwitchedOn) {
    Rigidbody& rb = crate({0, 2, 0});
    rb.useGravity = false;
    seconds(1);
    // Exact equality, as a body without gravity or impulses must not drift at all.
    EXPECT_EQ(rb.entity().position().y, 2.0f);
    rb.useGravity = true;
    seconds(0.5f);
    // Half a second of fall is about 1.23 m, taking it from 2 to roughly 0.77.
    EXPECT_LT(rb.entity().position().y, 1.0f);
}

TEST_F(BodyFixture, KinematicBodyFollowsItsEntityAndIgnoresImpulses) {
    Rigidbody& rb = crate({0, 2, 0});
    rb.isKinematic = true;
    rb.addImpulse({5, 0, 0});
    seconds(0.5f);
    // The impulse leaves no trace in the position. Only setPosition moves a kinematic body, and
    // the simulation must not write another pose over it.
    EXPECT_EQ(rb.entity().position(), (Vec3{0, 2, 0}));
    rb.entity().setPosition({1, 3, 0});
    seconds(0.1f);
    EXPECT_EQ(rb.entity().position(), (Vec3{1, 3, 0}));
    // Back to dynamic: it falls.
    rb.isKinematic = false;
    seconds(0.3f);
    EXPECT_LT(rb.entity().position().y, 3.0f);
}

TEST_F(BodyFixture, MovingTheEntityMovesTheBody) {
    Rigidbody& rb = crate({0, 0.5f, 0});
    seconds(0.5f);
    rb.entity().setPosition({4, 5, 0});
    scene.update(kPhysicsStep);
    // The new position must win over the pose the body had at rest. The y tolerance leaves room
    // for one step of gravity.
    EXPECT_NEAR(rb.entity().position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(rb.entity().position().y, 5.0f, 0.01f);
}

TEST_F(BodyFixture, RemovingTheFloorLetsARestingBodyFall) {
    Rigidbody& rb = crate({0, 0.5f, 0});
    seconds(2);  // long enough to have gone to sleep, were sleeping allowed
    // Only the collider goes; the floor entity remains. The body must notice that its support is
    // gone, falling from 0.5 to about -0.73.
    scene.destroy(*floor->getComponent<BoxCollider>());
    seconds(0.5f);
    EXPECT_LT(rb.entity().position().y, -0.5f);
}

TEST_F(BodyFixture, LayersThatDoNotInteractPassThroughEachOther) {
    Rigidbody& rb = crate({0, 1, 0});
    // The layer changes after the collider was added, so the simulation has to pick up the new
    // value. The floor is on layer 0, and a collision would stop the box at 0.5.
    rb.entity().setLayer(PhysicsLayers::kMoney);
    world.layers().setLayersCollide(PhysicsLayers::kMoney, 0, false);
    seconds(1);
    EXPECT_LT(rb.entity().position().y, -1.0f);
}

TEST_F(BodyFixture, BodyWritesItsPoseBackThroughItsCenterAndParent) {
    Entity& holder = scene.createEntity("holder");
    holder.setPosition({3, 0, 0});
    Entity& e = scene.createEntity("piece", &holder);
    e.setLocalPosition({0, 4, 0});
    auto& box = e.addComponent<BoxCollider>();
    // The offset box spans y from -0.5 to 0 relative to the entity, so the body's centre and the
    // entity's origin differ.
    box.center = {0, -0.25f, 0};
    box.size = {1, 0.5f, 1};
    e.addComponent<Rigidbody>();
    seconds(2);
    // The box's bottom rests on the floor: the box center at 0.25, the entity 0.25 above it.
    EXPECT_NEAR(e.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(e.position().x, 3.0f, 0.01f);
    // The holder sits at y = 0, so local and world heights agree, while its x = 3 shows whether
    // the parent's offset is applied just once.
    EXPECT_NEAR(e.localPosition().y, 0.5f, 0.02f);
}

TEST_F(BodyFixture, LooseMoneyPieceFallsIntoTheTakersTrigger) {
    // A trigger volume on the floor that catches pieces on the money layer.
    Entity& taker = scene.createEntity("taker");
    taker.setPosition({0, 0.5f, 0});
    auto& volume = taker.addComponent<BoxCollider>();
    volume.isTrigger = true;
    // Covers y from 0 to 1 above the floor. Being a trigger, it reports the piece without stopping
    // it.
    volume.size = {2, 1, 2};
    auto& log = taker.addComponent<ContactLog>(journal, "taker");

    // A piece made at run time: rigid body, box collider, layer 8, an upward pop.
    Entity& piece = scene.createEntity("piece");
    piece.setTag("Money");
    piece.setLayer(8);
    piece.setPosition({0, 3, 0});
    auto& rb = piece.addComponent<Rigidbody>();
    piece.addComponent<BoxCollider>().size = {0.3f, 0.1f, 0.2f};
    rb.addImpulse({0, 2, 0});
    seconds(0.1f);
    EXPECT_GT(piece.position().y, 3.0f);
    seconds(2);
    // Exactly one entry: staying inside the volume must not be logged as entering again.
    EXPECT_EQ(countOf(journal, "taker.enter:piece"), 1);
    EXPECT_EQ(log.otherTags.front(), "Money");
    EXPECT_NEAR(piece.position().y, 0.05f, 0.02f);  // rests on the floor inside the volume
    EXPECT_TRUE(world.inContact(volume, *piece.getComponent<BoxCollider>()));
}

TEST_F(BodyFixture, BodyWithoutAColliderIsNotSimulated) {
    Entity& e = scene.createEntity("ghost");
    e.setPosition({0, 2, 0});
    auto& rb = e.addComponent<Rigidbody>();
    seconds(0.5f);
    EXPECT_FALSE(rb.simulated());
    EXPECT_EQ(e.position(), (Vec3{0, 2, 0}));
    // Its collider leaving keeps the velocity it had.
    auto& box = e.addComponent<BoxCollider>();
    seconds(0.2f);
    // A copy taken before the collider is disabled, so the comparison below is against the earlier
    // value.
    const Vec3 v = rb.velocity();
    EXPECT_LT(v.y, -1.0f);
    box.setEnabled(false);
    EXPECT_FALSE(rb.simulated());
    EXPECT_EQ(rb.velocity(), v);
}

TEST_F(BodyFixture, NonPositiveMassCountsAsTheMinimum) {
    Rigidbody& rb = crate({0, 5, 0}, 0);
    rb.useGravity = false;
    seconds(0.1f);
    // A mass of 0 is treated as kMinMass, so an impulse of that size gives 1 m/s rather than a
    // division by zero.
    rb.addImpulse({Rigidbody::kMinMass, 0, 0});
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-3f);
}

}  // namespace
