#pragma once

#include <gtest/gtest.h>

#include "engine/math/vec3.h"

namespace engine::testing {

// Component-wise closeness of two vectors.
inline void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace engine::testing
