#include <gtest/gtest.h>

#include <vector>

#include "math/matrix.h"
#include "math/polygon_normal.h"
#include "math/solve_quadratic.h"
#include "math/vector.h"
#include "tests/math/math_expect.h"

namespace sl {
namespace {

using test::near3;

TEST(GuardedNormalise, ThresholdsOfNormaliseAndZeroTestDiffer) {
  struct Case {
    float3 v;
    float3 unit;
    bool degenerate;
  };
  const Case cases[] = {
      {{1e-7f, 0, 0}, {0, 0, 0}, true},
      {{0, -9e-7f, 0}, {0, 0, 0}, true},
      {{0, 0, 2e-6f}, {0, 0, 1}, true},  // normalisable, yet too short for a direction
      {{3.1e-4f, 0, 0}, {1, 0, 0}, true},
      {{3.2e-4f, 0, 0}, {1, 0, 0}, false},
      {{3, 0, 0}, {1, 0, 0}, false},
      {{0, -3, 4}, {0, -0.6f, 0.8f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.v));
    EXPECT_TRUE(near3(unitOrZero(c.v), c.unit, 1e-7f));
    EXPECT_EQ(isDegenerate(c.v), c.degenerate);
  }
}

TEST(GuardedNormalise, UnitVectorStaysBitForBit) {
  const float3 unit{0.36f, 0.48f, 0.8f};
  EXPECT_EQ(unitOrZero(unit), unit);
  float3 v = unit;
  EXPECT_EQ(normalize_v3_inv(v), 1.0f);
  EXPECT_EQ(v, unit);
}

TEST(NormalizeV3Inv, NormalisesInPlaceAndReturnsInverseLength) {
  float3 v{0, 3, -4};
  EXPECT_FLOAT_EQ(normalize_v3_inv(v), 0.2f);
  EXPECT_TRUE(near3(v, {0, 0.6f, -0.8f}, 1e-7f));
}

TEST(MulM4V3, CarriesPointsByColumnsThenTranslation) {
  mat4 m = kUnitMat4;  // a quarter turn about Z, then a shift
  setColumn(m, 0, {0, 1, 0});
  setColumn(m, 1, {-1, 0, 0});
  setColumn(m, 3, {10, 20, 30});
  EXPECT_EQ(mul_m4_v3(m, {1, 2, 3}), (float3{8, 21, 33}));
}

TEST(PolygonNormal, FollowsTheCornerOrder) {
  struct Case {
    const char* what;
    std::vector<float3> corners;
    float3 normal;
  };
  const float c = 0.30901699f, s = 0.95105652f, c2 = -0.80901699f, s2 = 0.58778525f;
  const float r21 = 4.5825757f;  // √21
  const float r3 = 0.57735027f;  // 1/√3
  const Case cases[] = {
      {"triangle", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 0, 1}},
      {"clockwise triangle", {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}}, {0, 0, -1}},
      {"bent quad", {{0, 0, 0}, {1, 0, 0.5f}, {1, 1, 0}, {0, 1, 0.5f}}, {0, 0, 1}},
      // Its diagonals' cross product; its first triangle would give (0, −1, 1)/√2.
      {"skewed quad", {{0, 0, 0}, {2, 0, 0}, {2, 1, 1}, {0, 1, 0}}, {-1 / r21, -2 / r21, 4 / r21}},
      {"pentagon in YZ", {{0, 1, 0}, {0, c, s}, {0, c2, s2}, {0, c2, -s2}, {0, c, -s}}, {1, 0, 0}},
      // Counter-clockwise seen from above, on the plane z = x + y.
      {"tilted pentagon", {{0, 0, 0}, {2, 0, 2}, {2, 1, 3}, {1, 2, 3}, {0, 1, 1}}, {-r3, -r3, r3}},
      {"collinear triangle", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {0, 0, 0}},
      {"flat pentagon", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}}, {0, 0, 0}},
      {"edge", {{0, 0, 0}, {1, 0, 0}}, {0, 0, 1}},
      {"no corners", {}, {0, 0, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_TRUE(near3(polygonNormal(k.corners), k.normal, 1e-6f));
  }
}

TEST(SolveQuadratic, RealPairDoubleRootAndComplexPair) {
  struct Case {
    double a, b, c;
    double first, second;
  };
  const Case cases[] = {
      {1, -3, 2, 2, 1},     // (−b + √D)/2a first
      {2, 0, -8, 2, -2},
      {1, 2, 1, -1, -1},    // double root
      {1, 2, 5, -1, 2},     // real part, then imaginary part
      {2, 4, 10, -1, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.a << ", " << k.b << ", " << k.c);
    std::vector<double> out;
    solve_quadratic(k.a, k.b, k.c, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_DOUBLE_EQ(out[0], k.first);
    EXPECT_DOUBLE_EQ(out[1], k.second);
  }
}

}  // namespace
}  // namespace sl
