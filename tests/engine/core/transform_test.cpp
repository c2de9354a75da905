/*
 * Checks how an entity's placement is worked out through its parents: local to world and back,
 * re-parenting with or without keeping the world placement, Euler angles, looking at a point, and
 * activity passed down the hierarchy. Expected values follow from scaling first, then rotating,
 * then moving, one parent at a time, with forward along +z and a yaw of 90 degrees turning +z to
 * +x. The last test walks one entity through a chain of changes and checks when its placement
 * stamp moves on.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/scene.h"
#include "tests/support/expect_near.h"

using engine::Entity;
using engine::Platform;
using engine::Quat;
using engine::Scene;
using engine::Vec3;

namespace {

using engine::testing::expectNear;

struct TransformFixture : ::testing::Test {
    Platform platform;
    Scene scene{platform};
    // Both entities come from the scene, so these references must stay below it in the struct.
    Entity& parent = scene.createEntity("parent");
    Entity& child = scene.createEntity("child");
};

TEST_F(TransformFixture, ChildPlacementFollowsParent) {
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    // With false the child keeps its local values, so its world placement changes to follow the
    // parent.
    child.setParent(&parent, false);
    child.setLocalPosition({0, 0, 1});
    // Scale turns (0, 0, 1) into (0, 0, 2), the yaw of 90 turns that into (2, 0, 0), and the
    // parent's position adds 10 on x.
    expectNear(child.position(), {12, 0, 0});
    expectNear(child.forward(), {1, 0, 0});
    expectNear(child.lossyScale(), {2, 2, 2});
    child.setPosition({10, 4, 0});
    // The other way round: (10, 4, 0) less the parent's position is (0, 4, 0), the yaw leaves y
    // alone, and dividing by the scale of 2 gives (0, 2, 0).
    expectNear(child.localPosition(), {0, 2, 0});
}

TEST_F(TransformFixture, ReparentingKeepsWorldPlacement) {
    child.setPosition({1, 2, 3});
    child.setEulerAngles({0, 30, 0});
    child.setLocalScale({1, 1, 1});
    parent.setPosition({-4, 1, 0.5f});
    parent.setEulerAngles({0, -60, 0});
    parent.setLocalScale({0.5f, 0.5f, 0.5f});

    child.setParent(&parent);
    expectNear(child.position(), {1, 2, 3});
    EXPECT_NEAR(child.eulerAngles().y, 30.0f, 1e-3f);
    expectNear(child.lossyScale(), {1, 1, 1});
    // To stay at world scale 1 under a parent of 0.5, the local scale has to become 1 / 0.5 = 2.
    expectNear(child.localScale(), {2, 2, 2});

    child.setParent(nullptr);
    // Leaving the parent has to turn the local values back into world ones, or the child would
    // jump.
    expectNear(child.position(), {1, 2, 3});
    EXPECT_NEAR(child.eulerAngles().y, 30.0f, 1e-3f);
}

TEST_F(TransformFixture, ReparentingCanResetToLocalValues) {
    child.setPosition({1, 2, 3});
    parent.setPosition({5, 5, 5});
    child.setParent(&parent, false);
    expectNear(child.localPosition(), {1, 2, 3});
    // Local (1, 2, 3) is now measured from (5, 5, 5).
    expectNear(child.position(), {6, 7, 8});
}

TEST_F(TransformFixture, ChildrenStayOrderedAndCyclesAreRefused) {
    Entity& second = scene.createEntity("second");
    child.setParent(&parent);
    second.setParent(&parent);
    ASSERT_EQ(parent.childCount(), 2u);
    EXPECT_EQ(parent.child(0), &child);
    EXPECT_EQ(parent.child(1), &second);
    // An index past the last child gives null, so callers can probe without checking the count.
    EXPECT_EQ(parent.child(2), nullptr);
    parent.setParent(&child);  // would make a cycle
    EXPECT_EQ(parent.parent(), nullptr);
    child.setParent(nullptr);
    // The remaining child moves up to index 0, leaving no gap.
    EXPECT_EQ(parent.child(0), &second);
}

TEST_F(TransformFixture, EulerAnglesReadBackInRange) {
    child.setEulerAngles({0, -270, 0});
    // Angles read back from 0 up to 360: -270 + 360 = 90. Below, -30 becomes 330 and -90 becomes
    // 270.
    EXPECT_NEAR(child.eulerAngles().y, 90.0f, 1e-3f);
    child.setLocalEulerAngles({-30, -90, 0});
    Vec3 e = child.localEulerAngles();
    EXPECT_NEAR(e.x, 330.0f, 1e-3f);
    EXPECT_NEAR(e.y, 270.0f, 1e-3f);
}

TEST_F(TransformFixture, LookAtTurnsForwardToThePoint) {
    child.setPosition({0, 0, 0});
    child.lookAt({3, 0, 3});
    expectNear(child.forward(), Vec3{1, 0, 1}.normalized());
}

TEST_F(TransformFixture, LookingStraightUpOrDownKeepsTheHeading) {
    struct Case {
        Vec3 euler;
        Vec3 target;
    };
    // The target lies straight above or below, where the direction alone does not settle the
    // heading. The starts cover no turn, a plain yaw, a yaw with pitch and a yaw with roll.
    for (Case c :
         {Case{{0, 0, 0}, {0, 5, 0}}, Case{{0, 0, 0}, {0, -5, 0}}, Case{{0, 90, 0}, {0, 5, 0}},
          Case{{20, -135, 0}, {0, -5, 0}}, Case{{0, 30, 90}, {0, 5, 0}}}) {
        child.setPosition({0, 0, 0});
        child.setEulerAngles(c.euler);
        // Taken before lookAt changes forward. Crossing up with forward drops pitch and roll and
        // leaves the level right-hand direction: a yaw of 90 has forward (1, 0, 0) and gives (0,
        // 0, -1). No start is vertical, so the product is never zero.
        const Vec3 headingRight = cross(Vec3::up(), child.forward()).normalized();
        child.lookAt(c.target);
        expectNear(child.forward(), c.target.normalized());
        expectNear(child.right(), headingRight);  // pitched only, not rolled over
    }
}

// A child turned inside a parent scaled unevenly: the parent's scale applies along the
// parent's axes, after the child's rotation.
TEST_F(TransformFixture, UnevenParentScaleAppliesAfterTheChildsRotation) {
    Entity& grandchild = scene.createEntity("grandchild");
    parent.setLocalScale({2, 1, 1});
    child.setParent(&parent, false);
    child.setLocalEulerAngles({0, 90, 0});
    grandchild.setParent(&child, false);
    grandchild.setLocalPosition({1, 0, 0});
    // The child's yaw turns (1, 0, 0) into (0, 0, -1), and the parent's scale of 2 along x then
    // has nothing to stretch. Scaling before the rotation would give (0, 0, -2).
    expectNear(grandchild.position(), {0, 0, -1});
    expectNear(child.transformPoint({0, 0, 1}), {2, 0, 0});

    grandchild.setPosition({4, 0, 0});
    // Undone in reverse order: x of 4 is halved to (2, 0, 0), then the yaw is turned back, giving
    // (0, 0, 2).
    expectNear(grandchild.localPosition(), {0, 0, 2});
    expectNear(child.inverseTransformPoint(child.transformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformFixture, ActivityFollowsTheHierarchy) {
    child.setParent(&parent);
    parent.setActive(false);
    // The child's own flag is untouched by the parent, so leaving the parent makes it active again
    // with no further call.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    child.setParent(nullptr);
    EXPECT_TRUE(child.activeInHierarchy());
}

}  // namespace

// Whatever may move an entity in the world moves its stamp on, and what cannot does not: a value
// set to what it holds, or a change to an entity that is not above it.
TEST(PlacementStamp, MovesOnExactlyWithWhatCanMoveTheEntity) {
    Platform platform;
    Scene scene{platform};
    Entity& top = scene.createEntity("top");
    Entity& middle = scene.createEntity("middle", &top);
    Entity& leaf = scene.createEntity("leaf", &middle);
    Entity& aside = scene.createEntity("aside");
    leaf.setLocalPosition({0, 0, 1});
    // The steps share one scene and run in order, each starting from what the one before left.
    // Moving or removing a step can change whether a later one counts as a change.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool moves;
    };
    const Step steps[] = {
        {"own local position",
         [&] {
             leaf.setLocalPosition({0, 0, 2});
         },
         true},
        {"the same position again",
         [&] {
             leaf.setLocalPosition({0, 0, 2});
         },
         false},
        {"a zero of the other sign",
         [&] {
             // Negative zero compares equal to zero, yet it counts as a change here, so a plain
             // float comparison would not be enough to skip the update.
             leaf.setLocalPosition({-0.0f, 0, 2});
         },
         true},
        {"own rotation",
         [&] {
             leaf.setEulerAngles({0, 45, 0});
         },
         true},
        {"own scale",
         [&] {
             leaf.setLocalScale({2, 2, 2});
         },
         true},
        {"world position",
         [&] {
             leaf.setPosition({1, 1, 1});
         },
         true},
        {"looking at a point",
         [&] {
             leaf.lookAt({5, 0, 5});
         },
         true},
        {"looking at it again",
         [&] {
             // Neither the leaf nor the point has moved, so the same rotation comes out and the
             // stamp stays.
             leaf.lookAt({5, 0, 5});
         },
         false},
        {"the parent moves",
         [&] {
             middle.setLocalPosition({3, 0, 0});
         },
         true},
        {"the top turns",
         [&] {
             top.setEulerAngles({0, 90, 0});
         },
         true},
        {"the top grows",
         [&] {
             top.setLocalScale({1, 3, 1});
         },
         true},
        {"another entity moves",
         [&] {
             aside.setPosition({7, 7, 7});
         },
         false},
        {"a new parent, placement kept", [&] { leaf.setParent(&aside); }, true},
        {"a new parent, local values kept", [&] { leaf.setParent(&middle, false); }, true},
        {"the old parent moves",
         [&] {
             // The leaf left aside in the previous step, so aside is no longer above it.
             aside.setPosition({8, 8, 8});
         },
         false},
        {"a child of it moves",
         [&] {
             // Changes run down the hierarchy and not up: a new child, and its move, leave the
             // leaf where it was.
             scene.createEntity("below", &leaf).setPosition({1, 0, 0});
         },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const uint64_t before = leaf.placementStamp();
        step.act();
        EXPECT_EQ(leaf.placementStamp() != before, step.moves);
        // The stamp must not go back, even when a new parent replaces the ancestors it depends on.
        EXPECT_GE(leaf.placementStamp(), before);
    }
}
