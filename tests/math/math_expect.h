// Comparisons and printing of math values for the math tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "math/matrix.h"
#include "math/quat.h"

namespace sl {

inline void PrintTo(const float3& v, std::ostream* os) { *os << '(' << v.x << ", " << v.y << ", " << v.z << ')'; }

inline void PrintTo(const quat& q, std::ostream* os) {
  *os << '(' << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ')';
}

}  // namespace sl

namespace sl::test {

// Every component within tol; tol 0 asks for equal values.
inline ::testing::AssertionResult near3(const float3& actual, const float3& expected, float tol) {
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tol
                                       << " of " << ::testing::PrintToString(expected);
}

inline ::testing::AssertionResult nearQuat(const quat& actual, const quat& expected, float tol) {
  if (std::fabs(actual.w - expected.w) <= tol && std::fabs(actual.x - expected.x) <= tol &&
      std::fabs(actual.y - expected.y) <= tol && std::fabs(actual.z - expected.z) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within " << tol
                                       << " of " << ::testing::PrintToString(expected);
}

// The three axis columns of a frame.
inline ::testing::AssertionResult nearColumns(const mat3& actual, const float3 (&expected)[3], float tol) {
  for (int c = 0; c < 3; ++c) {
    if (auto r = near3(column(actual, c), expected[c], tol); !r) return r << " in column " << c;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace sl::test
