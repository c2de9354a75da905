// Stepping a point or a rotation towards a goal by a bounded amount per call.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "tests/support/expect_near.h"

using engine::Quat;
using engine::Vec3;
using engine::testing::expectNear;

namespace {

// Bounded steps need three outcomes: a partial step, a landing, and no movement at all when the
// step is zero, negative or NaN.
TEST(MoveTowards, StepsAlongTheLineAndLandsExactlyWithinReach) {
    struct Case {
        const char* what;
        Vec3 current, target;
        float step;
        Vec3 expected;
    };
    // The first goal is 5 away (a 3-4-5 triangle), so a step of 1 covers a fifth of the line and
    // gives (0.6, 0, 0.8), while 5.5 would overshoot and is cut to the goal. The row that is
    // already there has zero distance and zero step, where a plain division by the distance would
    // give NaN.
    const Case cases[] = {
        {"a step short of the goal", {0, 0, 0}, {3, 0, 4}, 1, {0.6f, 0, 0.8f}},
        {"the goal within reach", {0, 0, 0}, {3, 0, 4}, 5.5f, {3, 0, 4}},
        {"exactly one step away", {1, 1, 1}, {1, 1, 3}, 2, {1, 1, 3}},
        {"already there", {2, 0, 2}, {2, 0, 2}, 0, {2, 0, 2}},
        {"no step", {0, 0, 0}, {1, 0, 0}, 0, {0, 0, 0}},
        {"a negative step never moves away", {0, 0, 0}, {1, 0, 0}, -1, {0, 0, 0}},
        {"not a number", {0, 0, 0}, {1, 0, 0}, std::nanf(""), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectNear(engine::moveTowards(c.current, c.target, c.step), c.expected);
    }
    // Landing is exact, not merely close, so a caller can compare with the goal.
    const Vec3 goal{0.1f, 0.2f, 0.3f};
    // The goal is about 0.37 away, so a step of 1 reaches it.
    EXPECT_EQ(engine::moveTowards({0, 0, 0}, goal, 1), goal);
}

TEST(RotateTowards, TurnsByAtMostTheStepAlongTheShorterArc) {
    struct Case {
        const char* what;
        float fromYaw, toYaw, step, expectedYaw;
    };
    // From yaw 350 to 10 is 20 degrees through 0 but 340 the other way, so a step of 5 gives 355
    // and not 345.
    const Case cases[] = {
        {"a step short", 0, 90, 30, 30},
        {"within reach", 0, 90, 100, 90},
        {"the shorter way round, across 0", 350, 10, 5, 355},
        {"the shorter way round, backwards", 90, 0, 30, 60},
        {"no step", 0, 90, 0, 0},
        {"a negative step", 0, 90, -10, 0},
        {"not a number", 0, 90, std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Quat turned = engine::rotateTowards(Quat::fromEuler({0, c.fromYaw, 0}),
                                                  Quat::fromEuler({0, c.toYaw, 0}), c.step);
        // Measuring the angle between the rotations avoids comparing yaws that wrap at 360.
        EXPECT_LT(engine::angleBetween(turned, Quat::fromEuler({0, c.expectedYaw, 0})), 0.05f);
    }
    const Quat to = Quat::fromEuler({10, 20, 30});
    // No two rotations are more than 180 degrees apart, so 360 is within reach from anywhere.
    EXPECT_EQ(engine::rotateTowards(Quat::identity(), to, 360), to) << "lands exactly";
}

// At 180 degrees a second in 60 frames, a reversal takes the whole second and no frame turns
// more than its 3 degrees.
TEST(RotateTowards, AReversalAtAHalfTurnASecondTakesOneSecond) {
    const Quat back = Quat::fromEuler({0, 180, 0});
    Quat q = Quat::identity();
    int frames = 0;
    // The loop ends early only on an angle of exactly 0, so it relies on the exact landing; the
    // cap of 100 frames keeps a failure from hanging.
    while (engine::angleBetween(q, back) > 0 && frames < 100) {
        const Quat next = engine::rotateTowards(q, back, 180.0f / 60.0f);
        ASSERT_LE(engine::angleBetween(q, next), 3.0f + 0.05f) << "frame " << frames;
        q = next;
        ++frames;
    }
    // 180 degrees at 3 a frame is 60 frames, with one to spare for a rounding remainder.
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_EQ(q, back);
}

TEST(LookRotationOr, AZeroDirectionKeepsTheFacing) {
    const Quat keep = Quat::fromEuler({0, 123, 0});
    // The second vector is not zero but only about 1.4e-7 long, too short to give a usable
    // direction.
    for (Vec3 zero : {Vec3{}, Vec3{1e-7f, 0, -1e-7f}})
        EXPECT_EQ(engine::lookRotationOr(zero, keep), keep) << "not turned to identity";
    const Vec3 along = Vec3{1, 0, 1}.normalized();
    expectNear(engine::lookRotationOr(along, keep) * Vec3::forward(), along);
}

}  // namespace
