/*
 * Casts rays through a small fixed set of colliders and checks which one is reported, how far
 * away, and when nothing is. The fixture builds the targets around z = 0, and nearly every ray
 * runs along +z, so expected distances follow from each near face. No test advances the scene, so
 * the queries must work from the colliders' current state. The last test exercises the layer table
 * alone, without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::Collider;
using engine::Entity;
using engine::PhysicsLayers;
using engine::PhysicsWorld;
using engine::Platform;
using engine::RaycastHit;
using engine::Scene;
using engine::SphereCollider;
using engine::Vec3;

namespace {

struct RayFixture : ::testing::Test {
    Platform platform;
    // Declaration order matters: the scene is built on the platform and the world reference is
    // taken from the scene, so both must already exist.
    Scene scene{platform};
    PhysicsWorld& world = scene.system<PhysicsWorld>();
    BoxCollider* wall = nullptr;   // on "Wall", its near face at z = 0.2
    BoxCollider* crate = nullptr;  // on "Default", its near face at z = 0.1, in front of the wall
    BoxCollider* zone = nullptr;   // a trigger on "Wall", its near face at z = 0.05
    SphereCollider* ball = nullptr;
    CapsuleCollider* capsule = nullptr;

    // The scene owns the entity and collider. The reference stays usable only while they live
    // there.
    BoxCollider& box(const std::string& name, Vec3 position, Vec3 size, int layer) {
        Entity& e = scene.createEntity(name);
        e.setPosition(position);
        e.setLayer(layer);
        auto& c = e.addComponent<BoxCollider>();
        c.size = size;
        return c;
    }
    void SetUp() override {
        scene.start();
        wall = &box("wall", {0, 0, 0.7f}, {4, 2, 1}, PhysicsLayers::kWall);
        // Depth 0.1 around z = 0.15 spans 0.1 to 0.2, so the crate ends where the wall begins. In
        // x it covers -1.5 to -0.5, leaving rays at x = 0 clear.
        crate = &box("crate", {-1, 0, 0.15f}, {1, 1, 0.1f}, 0);
        zone = &box("zone", {1, 0, 0.1f}, {1, 1, 0.1f}, PhysicsLayers::kWall);
        zone->isTrigger = true;
        // Round shapes on "Wall", their near sides at z = 0.5.
        Entity& post = scene.createEntity("post");
        // x = 3 lies beyond the wall's edge at x = 2, so the wall cannot be hit instead.
        post.setPosition({3, 0, 1});
        post.setLayer(PhysicsLayers::kWall);
        ball = &post.addComponent<SphereCollider>();
        Entity& pillar = scene.createEntity("pillar");
        pillar.setPosition({-3, 0, 0.75f});
        pillar.setLayer(PhysicsLayers::kWall);
        capsule = &pillar.addComponent<CapsuleCollider>();
        capsule->radius = 0.25f;
    }
};

TEST_F(RayFixture, HitsOnlyTheMaskedLayersWithinTheDistance) {
    const uint32_t walls = world.layerMask({"Wall"});
    EXPECT_EQ(walls, 1u << 9);
    struct Case {
        const char* name;
        Vec3 origin;
        float maxDistance;
        uint32_t mask;
        Collider* expected;
        float distance;
    };
    // Reach is origin plus maximum distance: from z = -0.04 a 0.25 ray ends at 0.21 and touches
    // the wall at 0.2, while from -0.06 it ends at 0.19 and misses. A null collider means no hit
    // is expected.
    const Case cases[] = {
        {"wall behind a crate, wall mask", {-1, 0, 0}, 0.25f, walls, wall, 0.2f},
        {"wall behind a crate, default mask", {-1, 0, 0}, 0.25f, 1u, crate, 0.1f},
        {"wall behind a crate, both", {-1, 0, 0}, 0.25f, walls | 1u, crate, 0.1f},
        {"wall just out of reach", {-1, 0, 0}, 0.19f, walls, nullptr, 0},
        {"wall in reach", {0, 0, -0.04f}, 0.25f, walls, wall, 0.24f},
        {"wall out of reach", {0, 0, -0.06f}, 0.25f, walls, nullptr, 0},
        {"empty mask", {0, 0, 0}, 5, 0u, nullptr, 0},
        {"unknown name", {0, 0, 0}, 5, world.layerMask({"Nope"}), nullptr, 0},
        {"trigger on the wall layer", {1, 0, 0}, 0.25f, walls, zone, 0.05f},
        {"sphere", {3, 0, 0}, 1, walls, ball, 0.5f},
        {"capsule", {-3, 0.5f, 0}, 1, walls, capsule, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool got = world.raycast(c.origin, {0, 0, 1}, c.maxDistance, c.mask, &hit);
        EXPECT_EQ(got, c.expected != nullptr);
        // After a miss, or an unexpected hit, there is no expected collider to compare the details
        // with.
        if (!got || !c.expected) continue;
        EXPECT_EQ(hit.collider, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3f);
        // The normal faces back against the ray, for round shapes too, because these rays meet
        // them head on.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
}

TEST_F(RayFixture, TriggersCanBeLeftOut) {
    RaycastHit hit;
    // The final false excludes triggers, so the ray passes the zone at 0.05 and reports the wall
    // at 0.2.
    ASSERT_TRUE(world.raycast({1, 0, 0}, {0, 0, 1}, 1, world.layerMask({"Wall"}), &hit, false));
    EXPECT_EQ(hit.collider, wall);
}

TEST_F(RayFixture, DirectionNeedNotBeNormalised) {
    RaycastHit hit;
    // The distance is in world units, not multiples of the direction: 0.2 here, where dividing by
    // its length of 10 would give 0.02.
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 10}, 0.25f, world.layerMask({"Wall"}), &hit));
    EXPECT_NEAR(hit.distance, 0.2f, 1e-3f);
}

TEST_F(RayFixture, DegenerateRaysHitNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const uint32_t all = ~0u;
    // The wall is within reach of a valid ray from this origin, so each miss comes from the bad
    // argument. NaN needs its own cases because every ordered comparison with it is false.
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 1, all));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 0, all));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, -1, all));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, nan, all));
    EXPECT_FALSE(world.raycast({nan, 0, 0}, {0, 0, 1}, 1, all));
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, nan, 1}, 1, all));
    // An endless ray is fine.
    EXPECT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, inf, all));
}

TEST_F(RayFixture, SeesCollidersWhereTheirEntitiesAreNow) {
    // No physics step between the move and the ray.
    wall->entity().setPosition({0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 10, world.layerMask({"Wall"}), &hit));
    // Centre 5 minus half the depth of 1 puts the near face at 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // With the wall disabled, nothing else on its layer crosses x = 0, and the change must count
    // without a step as well.
    wall->setEnabled(false);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 10, world.layerMask({"Wall"}), &hit));
}

TEST_F(RayFixture, MissesTheColliderItStartsIn) {
    RaycastHit hit;
    // The ray runs from 0.7 to 0.95, staying inside the wall, whose far face is at 1.2.
    EXPECT_FALSE(world.raycast({0, 0, 0.7f}, {0, 0, 1}, 0.25f, world.layerMask({"Wall"}), &hit));
}

TEST(PhysicsLayersTest, NamesMasksAndInteraction) {
    PhysicsLayers layers;
    EXPECT_EQ(layers.layer("Default"), 0);
    EXPECT_EQ(layers.layer("Money"), 8);
    EXPECT_EQ(layers.layer("Wall"), 9);
    EXPECT_EQ(layers.layer(""), -1);  // unnamed layers are not named ""
    EXPECT_EQ(layers.layer("Nope"), -1);
    EXPECT_EQ(layers.name(9), "Wall");
    EXPECT_EQ(layers.name(40), "");
    EXPECT_FALSE(layers.setName(32, "Far"));
    EXPECT_FALSE(layers.setName(-1, "Below"));
    EXPECT_TRUE(layers.setName(31, "Ground"));
    // An unknown name adds no bit and does not spoil the rest of the mask.
    EXPECT_EQ(layers.mask({"Wall", "Ground", "Nope"}), (1u << 9) | (1u << 31));
    EXPECT_EQ(layers.mask(std::vector<std::string>{"Default"}), 1u);

    EXPECT_TRUE(layers.layersCollide(3, 31));
    // The pair is set as (31, 3) and read as (3, 31), so the setting must be symmetric. A layer's
    // interaction with itself is a separate entry.
    layers.setLayersCollide(31, 3, false);
    EXPECT_FALSE(layers.layersCollide(3, 31));
    EXPECT_TRUE(layers.layersCollide(3, 3));
    layers.setLayersCollide(3, 40, false);  // out of range: ignored
    // Entity layers outside 0..31 count as layer 0.
    EXPECT_EQ(PhysicsLayers::clamp(-3), 0);
    EXPECT_EQ(PhysicsLayers::clamp(32), 0);
    // Clamping comes before the shift: 45 becomes layer 0 and so bit 1, since shifting a 32-bit
    // value by 45 would be undefined.
    EXPECT_EQ(PhysicsLayers::bit(45), 1u);
    EXPECT_EQ(PhysicsLayers::bit(31), 1u << 31);
}

}  // namespace
