#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "math/mat3_to_quat.h"
#include "math/vec_roll_to_mat3.h"
#include "tests/math/math_expect.h"
#include "tests/support/capture.h"

namespace sl {
namespace {

using test::nearColumns;
using test::nearQuat;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

constexpr float kHalfPi = 1.57079633f;

mat3 fromColumns(const float3& x, const float3& y, const float3& z) {
  mat3 m;
  setColumn(m, 0, x);
  setColumn(m, 1, y);
  setColumn(m, 2, z);
  return m;
}

TEST(VecRollToMat3Normalized, MatchesHandDerivedFrames) {
  // Near −Y with x = z the special formula gives exact zeros and ones.
  const float nearY = -0.999999f;
  const float side = std::sqrt((1.0f - nearY * nearY) * 0.5f);
  struct Case {
    const char* what;
    float3 nor;
    float roll;
    float3 columns[3];
    float tol;
  };
  const Case cases[] = {
      {"along Y", {0, 1, 0}, 0, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0},
      {"along Y, rolled", {0, 1, 0}, kHalfPi, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, 1e-6f},
      {"in XY", {0.6f, 0.8f, 0}, 0, {{0.8f, -0.6f, 0}, {0.6f, 0.8f, 0}, {0, 0, 1}}, 1e-6f},
      {"in XY, rolled", {0.6f, 0.8f, 0}, kHalfPi, {{0, 0, -1}, {0.6f, 0.8f, 0}, {0.8f, -0.6f, 0}}, 1e-6f},
      {"along Z", {0, 0, 1}, 0, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, 0},
      {"along Z, rolled", {0, 0, 1}, kHalfPi, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, 1e-6f},
      {"near -Y", {side, nearY, side}, 0, {{0, -side, 1}, {side, nearY, side}, {1, -side, 0}}, 0},
      {"-Y", {0, -1, 0}, 0, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}, 0},
      // 1 + y is above 1e-9, but without x or z this is still −Y.
      {"-Y rounded", {0, -0.99999994f, 0}, 0, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}, 1e-7f},
  };
  test::Capture cap;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mat3 m;
    vec_roll_to_mat3_normalized(c.nor, c.roll, m, RollRoutine::blender280);
    EXPECT_TRUE(nearColumns(m, c.columns, c.tol));
  }
  EXPECT_TRUE(cap.boxes().empty());
}

TEST(VecRollToMat3Normalized, ReportsADirectionNeitherUnitNorZero) {
  struct Case {
    float3 nor;
    bool reported;
  };
  const Case cases[] = {
      {{2, 0, 0}, true},
      {{0, 0.99f, 0}, true},
      {{0, 0.99995f, 0}, false},
      {{0, 0, 0}, false},
      {{0, NAN, 0}, false},  // the host's test lets NaN through
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.nor));
    test::Capture cap;
    mat3 m;
    vec_roll_to_mat3_normalized(c.nor, 0, m, RollRoutine::blender280);
    ASSERT_EQ(cap.boxes().size(), c.reported ? 1u : 0u);
    if (!c.reported) continue;
    EXPECT_EQ(cap.boxes()[0].title, "assertion failure");
    const std::string& body = cap.boxes()[0].body;
    EXPECT_THAT(body, StartsWith("★!!!出错:__\n  名 : ◆ · 条件 : (fabsf(_test_unit - 1.0f) ＜ "
                                 "BLI_ASSERT_UNIT_EPSILON) || (fabsf(_test_unit) ＜ "
                                 "BLI_ASSERT_UNIT_EPSILON)  \n"));
    EXPECT_THAT(body, HasSubstr("  函数 : vec_roll_to_mat3_normalized \n"));
    EXPECT_THAT(body, EndsWith(" 文件 : VelmorLib/math/QRX_math_m"));
  }
}

TEST(Mat3ToQuat, TraceAndLargestDiagonalBranches) {
  const float h = 0.70710678f;
  struct Case {
    const char* what;
    mat3 m;
    quat q;
  };
  const Case cases[] = {
      {"identity", kUnitMat3, {1, 0, 0, 0}},
      {"quarter turn about Z", fromColumns({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}), {h, 0, 0, h}},
      {"scaled quarter turn about X", fromColumns({3, 0, 0}, {0, 0, 3}, {0, -3, 0}), {h, h, 0, 0}},
      {"half turn about X", fromColumns({1, 0, 0}, {0, -1, 0}, {0, 0, -1}), {0, 1, 0, 0}},
      {"half turn about Y", fromColumns({-1, 0, 0}, {0, 1, 0}, {0, 0, -1}), {0, 0, 1, 0}},
      {"half turn about Z", fromColumns({-1, 0, 0}, {0, -1, 0}, {0, 0, 1}), {0, 0, 0, 1}},
      {"half turn about (0.8, 0.6, 0)", fromColumns({0.28f, 0.96f, 0}, {0.96f, -0.28f, 0}, {0, 0, -1}),
       {0, 0.8f, 0.6f, 0}},
      {"half turn about (0.6, 0.8, 0)", fromColumns({-0.28f, 0.96f, 0}, {0.96f, 0.28f, 0}, {0, 0, -1}),
       {0, 0.6f, 0.8f, 0}},
      {"half turn about Y+Z", fromColumns({-1, 0, 0}, {0, 0, 1}, {0, 1, 0}), {0, 0, h, h}},
      {"zero column", fromColumns({0, 0, 0}, {0, 1, 0}, {0, 0, 1}), {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(nearQuat(mat3_to_quat(c.m, QuatRoutine::blender280), c.q, 1e-6f));
  }
}

TEST(NormalizeQt, ZeroQuaternionBecomesHalfTurnAboutX) {
  quat q{0, 0, 0, 0};
  EXPECT_EQ(normalize_qt(q), 0.0f);
  EXPECT_TRUE(nearQuat(q, {0, 1, 0, 0}, 0));

  q = {0, 3, 0, -4};
  EXPECT_FLOAT_EQ(normalize_qt(q), 5.0f);
  EXPECT_TRUE(nearQuat(q, {0, 0.6f, 0, -0.8f}, 1e-7f));
}

}  // namespace
}  // namespace sl
