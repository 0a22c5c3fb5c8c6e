/*
 * Builds orthonormal frames from two given axis directions and checks the columns, the return
 * value and the console text. The matrix routine is handed x, y and z pointers with the unknown
 * axis null; that axis is the cross product of the other two, and the mode then picks one axis to
 * recompute. Collinear input takes the failing path, which prints a line and leaves the identity.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "math/axis_frame.h"
#include "tests/math/math_expect.h"
#include "tests/support/capture.h"

namespace sl {
namespace {

using test::nearColumns;

constexpr float3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// Fills all sixteen entries with 7, a value no expected result holds, so an entry the routine
// fails to write shows up.
mat4 garbageMat4() {
  mat4 m;
  for (auto& c : m.m) {
    for (float& v : c) v = 7.0f;
  }
  return m;
}

// Compares bytes, so a −0.0 where the identity has 0.0 counts as different.
bool isUnitMat4(const mat4& m) { return std::memcmp(&m, &kUnitMat4, sizeof m) == 0; }

mat3 rotationOf(const mat4& m) {
  mat3 r;
  for (int c = 0; c < 3; ++c) setColumn(r, c, column(m, c));
  return r;
}

TEST(Mat4FromAxes, CompletesTheAbsentAxisAndPlacesTheLocation) {
  test::Capture cap;
  const float3 x{2, 0, 0}, loc{4, 5, 6};
  mat4 m = garbageMat4();
  EXPECT_TRUE(mat4_from_axes(m, &x, &kY, nullptr, &loc, 0, nullptr));
  EXPECT_TRUE(nearColumns(rotationOf(m), {kX, kY, kZ}, 0.0f));
  EXPECT_EQ(column(m, 3), loc);
  EXPECT_EQ(m.m[0][3], 0.0f);
  EXPECT_EQ(m.m[1][3], 0.0f);
  EXPECT_EQ(m.m[2][3], 0.0f);
  EXPECT_EQ(m.m[3][3], 1.0f);

  m = garbageMat4();
  mat4_from_axes(m, &x, &kY, nullptr, nullptr, 0, nullptr);
  EXPECT_TRUE(isUnitMat4(m));
  EXPECT_EQ(cap.console(), "");
}

TEST(Mat4FromAxes, ModeRecomputesOneAxis) {
  const float3 slanted{1, 1, 0};
  const float h = 0.70710678f;
  struct Case {
    int mode;
    float3 columns[3];
  };
  // The absent z is X × (1, 1, 0) = Z in each case. Mode 0 then replaces x by y × z = (1, −1,
  // 0)/√2, and mode 1 replaces y by z × x = Y.
  const Case cases[] = {
      {-1, {kX, {h, h, 0}, kZ}},   // nothing recomputed: y stays slanted
      {0, {{h, -h, 0}, {h, h, 0}, kZ}},
      {1, {kX, kY, kZ}},
      {2, {kX, {h, h, 0}, kZ}},
      {3, {kX, {h, h, 0}, kZ}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    mat4 m;
    mat4_from_axes(m, &kX, &slanted, nullptr, nullptr, c.mode, nullptr);
    EXPECT_TRUE(nearColumns(rotationOf(m), c.columns, 1e-6f));
  }
}

TEST(Mat4FromAxes, ScaleAppliesOnlyWhenItsYIsNotOne) {
  struct Case {
    float3 scale;
    float3 columns[3];
  };
  // In the first case y is 1, so the 2 and the 3 are ignored too and the columns stay unit length.
  const Case cases[] = {
      {{2, 1, 3}, {kX, kY, kZ}},
      {{2, 2, 2}, {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}},
      {{2, 3, 4}, {{2, 0, 0}, {0, 3, 0}, {0, 0, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.scale));
    mat4 m;
    mat4_from_axes(m, nullptr, &kY, &kZ, nullptr, 1, &c.scale);
    EXPECT_TRUE(nearColumns(rotationOf(m), c.columns, 0.0f));
  }
}

TEST(Mat4FromAxes, CollinearInputsPrintTheAxisAndGiveTheIdentity) {
  const float3 along{2, 0, 0}, loc{4, 5, 6};
  struct Case {
    const float3 *x, *y, *z;
    const char* line;
  };
  const Case cases[] = {
      {nullptr, &kX, &along, "!!! 两向量成一直线 X\n"},
      {&kX, nullptr, &along, "!!! 两向量成一直线 Y\n"},
      {&kX, &along, nullptr, "!!! 两向量成一直线 Z\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    test::Capture cap;
    mat4 m = garbageMat4();
    // The identity replaces the location as well: loc is passed in but must not appear in column
    // 3.
    EXPECT_FALSE(mat4_from_axes(m, c.x, c.y, c.z, &loc, 1, nullptr));
    EXPECT_TRUE(isUnitMat4(m));
    EXPECT_EQ(cap.console(), c.line);
  }
}

TEST(Mat4FromAxes, KeepsAnAxisItCannotComputeFromTheLastCall) {
  test::Capture cap;
  mat4 m;
  mat4_from_axes(m, nullptr, &kX, &kY, nullptr, -1, nullptr);  // x = X × Y = Z
  const float3 zero{0, 0, 0};
  // A zero y has no cross product to normalise, yet this is not reported as collinear: x remains
  // the Z of the call above and the console stays empty.
  mat4_from_axes(m, nullptr, &zero, &kY, nullptr, -1, nullptr);
  EXPECT_TRUE(nearColumns(rotationOf(m), {kZ, zero, kY}, 0.0f));
  EXPECT_EQ(cap.console(), "");
}

TEST(Mat3FromAxes, BuildsTheSameFrameWithoutLocation) {
  test::Capture cap;
  const float3 y{0, 0, 3}, z{-1, 0, 0};
  mat3 m;
  mat3_from_axes(m, nullptr, &y, &z, -1, nullptr);
  EXPECT_TRUE(nearColumns(m, {{0, -1, 0}, kZ, {-1, 0, 0}}, 0.0f));
  EXPECT_EQ(cap.takeConsole(), "");

  // Opposite directions count as collinear too.
  const float3 along{0, 0, -5};
  EXPECT_FALSE(mat3_from_axes(m, nullptr, &y, &along, 1, nullptr));
  EXPECT_EQ(std::memcmp(&m, &kUnitMat3, sizeof m), 0);
  EXPECT_EQ(cap.console(), "!!! 两向量成一直线 X\n");
}

}  // namespace
}  // namespace sl
