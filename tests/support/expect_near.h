// Vectors compared component by component within a tolerance, failing once with both vectors.
// A failure names this header's line: put a SCOPED_TRACE around a call in a loop.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"

namespace squish::test {

inline ::testing::AssertionResult Vector3Near(const char* actualText, const char* expectedText, const char*,
                                              Vector3 actual, Vector3 expected, float tolerance) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualText << " is (" << actual.x << ", " << actual.y << ", " << actual.z
                                         << "), " << expectedText << " is (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << "): further apart than " << tolerance;
}

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_PRED_FORMAT3(Vector3Near, actual, expected, tolerance);
}

}  // namespace squish::test
