#include "engine/math/quat.h"

#include <gtest/gtest.h>

#include "tests/support/expect_near.h"

using engine::Quat;
using engine::Vec3;

namespace {

using engine::testing::expectNear;

TEST(Quat, EulerReadsBackNormalised) {
    struct Case {
        Vec3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{0, -90, 0}, {0, 270, 0}},       {{0, -270, 0}, {0, 90, 0}},
        {{10, 20, 30}, {10, 20, 30}}, {{-10, 400, -5}, {350, 40, 355}}, {{0, 45, 0}, {0, 45, 0}},
    };
    for (const Case& c : cases) expectNear(Quat::fromEuler(c.in).euler(), c.out);
}

// Near x = +-90 the three angles must still describe the same rotation (0.1 degrees is the
// float resolution of angleBetween itself).
TEST(Quat, EulerRoundTripsUpToTheVertical) {
    for (float x : {-90.0f, -89.9f, -89.74f, -60.0f, 0.0f, 45.0f, 89.5f, 89.99f, 90.0f})
        for (float y : {-180.0f, 43.8f, 120.0f})
            for (float z : {-180.0f, 0.0f, 30.0f}) {
                const Quat q = Quat::fromEuler({x, y, z});
                EXPECT_LT(engine::angleBetween(q, Quat::fromEuler(q.euler())), 0.1f)
                    << x << " " << y << " " << z;
            }
    EXPECT_NEAR(Quat::fromEuler({90, 0, 0}).euler().x, 90.0f, 1e-3f);
}

TEST(Quat, YawTurnsForwardTowardsSinCos) {
    Vec3 f = Quat::fromEuler({0, 90, 0}) * Vec3::forward();
    expectNear(f, {1, 0, 0});
    f = Quat::fromEuler({0, 30, 0}) * Vec3::forward();
    expectNear(f, {0.5f, 0, 0.8660254f});
}

TEST(Quat, EulerAppliesZThenXThenY) {
    // z 90 turns +x to +y; then x 90 turns +y to +z; then y 90 turns +z to +x.
    Vec3 v = Quat::fromEuler({90, 90, 90}) * Vec3::right();
    expectNear(v, {1, 0, 0});
}

TEST(Quat, LookRotationFacesTarget) {
    Vec3 dir = Vec3{1, 0, 1}.normalized();
    expectNear(Quat::lookRotation(dir) * Vec3::forward(), dir);
}

}  // namespace
