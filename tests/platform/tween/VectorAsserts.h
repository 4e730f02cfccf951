/*
 * Compares two vectors component by component for gtest and, on a mismatch, prints both in full
 * together with the tolerance.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/core/MathTypes.h"

inline ::testing::AssertionResult Vec3Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                           float tolerance) {
    /* Each difference is tested as not within the tolerance, so a NaN component fails instead of
       slipping past a greater-than test. */
    for (int i = 0; i < 3; ++i)
        if (!(std::abs(actual[i] - expected[i]) <= tolerance)) {
            std::ostringstream out;
            out << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance << " of ("
                << expected.x << ", " << expected.y << ", " << expected.z << ")";
            return ::testing::AssertionFailure() << out.str();
        }
    return ::testing::AssertionSuccess();
}

#define EXPECT_VEC3_NEAR(actual, expected, tol) EXPECT_TRUE(Vec3Near((actual), (expected), (tol)))
