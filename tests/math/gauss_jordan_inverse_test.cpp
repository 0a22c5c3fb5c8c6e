#include <gtest/gtest.h>

#include "math/gauss_jordan_inverse.h"

namespace sl {
namespace {

mat4 product(const mat4& a, const mat4& b) {
  mat4 r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row)
      for (int k = 0; k < 4; ++k) r.m[c][row] += a.m[k][row] * b.m[c][k];
  return r;
}

void expectUnit(const mat4& m, float tol) {
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) EXPECT_NEAR(m.m[c][row], c == row ? 1.0f : 0.0f, tol) << c << ',' << row;
}

TEST(GaussJordanInverse, InvertsRegularMatricesIncludingOnesThatNeedSwaps) {
  const mat4 cases[] = {
      kUnitMat4,
      // Rotation, scale and translation of an object matrix.
      {{{0, 2, 0, 0}, {-2, 0, 0, 0}, {0, 0, 0.5f, 0}, {3, -1, 7, 1}}},
      // Zero on the diagonal: only a line swap reaches a pivot.
      {{{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}}},
      // A perspective projection.
      {{{1.2f, 0, 0, 0}, {0, 2.1f, 0, 0}, {0, 0, -1.002f, -1}, {0, 0, -0.2002f, 0}}},
  };
  for (const mat4& m : cases) {
    mat4 inverse;
    ASSERT_TRUE(gaussJordanInverse(m, inverse));
    expectUnit(product(m, inverse), 1e-5f);
  }
}

TEST(GaussJordanInverse, StopsOnAZeroPivotWithThePartialResult) {
  // Entry 2 of every line is zero: the elimination stops there after two
  // clean steps.
  const mat4 singular{{{2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 0, 0}, {1, 1, 0, 1}}};
  mat4 inverse;
  EXPECT_FALSE(gaussJordanInverse(singular, inverse));
  EXPECT_FLOAT_EQ(inverse.m[0][0], 0.5f);
  EXPECT_FLOAT_EQ(inverse.m[1][1], 0.25f);
  EXPECT_FLOAT_EQ(inverse.m[2][2], 1.0f);  // untouched unit line
  EXPECT_FLOAT_EQ(inverse.m[3][0], -0.5f);
  EXPECT_FLOAT_EQ(inverse.m[3][1], -0.25f);

  const mat4 zero{};
  EXPECT_FALSE(gaussJordanInverse(zero, inverse));
  EXPECT_EQ(inverse.m[0][0], 1.0f);
}

}  // namespace
}  // namespace sl
