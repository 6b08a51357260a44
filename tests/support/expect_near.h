#pragma once

#include <gtest/gtest.h>

#include "engine/math/vec3.h"

namespace qm::test {

// Every component of `actual` within `tolerance` of `expected`.
inline void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace qm::test
