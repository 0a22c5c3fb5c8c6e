#include "math/vec_roll_to_mat3.h"

#include <cmath>

#include "diagnostics/report.h"

namespace sl {
namespace {

constexpr char kSourceLabel[] = "VelmorLib/math/QRX_math_m";

constexpr float kAssertUnitEpsilon = 0.0002f;

// 2.80: 1 + nor.y above this: nor is far enough from −Y for the general formula.
constexpr float kNegativeYClose = 1.0e-5f;
// 2.80: 1 + nor.y above this (with some x or z left): the near −Y formula.
constexpr float kNegativeY = 1.0e-9f;
// 3.0 and later: 1 + nor.y above this is precise enough to divide by.
constexpr float kPreciseTheta = 6.1e-3f;
// 3.0 and later: x² + z² at or below this square is −Y itself.
constexpr float kSingularSide = 2.5e-4f;

// Written as the host writes it, so that a NaN direction is not reported.
void assertUnitOrZero(const float3& v) {
  const float t = lengthSquared(v);
  if (!(std::fabs(t - 1.0f) >= kAssertUnitEpsilon) || !(std::fabs(t) >= kAssertUnitEpsilon)) return;
  SL_REPORT(SL_U8("vec_roll_to_mat3_normalized"), "__", "◆",
            "(fabsf(_test_unit - 1.0f) ＜ BLI_ASSERT_UNIT_EPSILON) || "
            "(fabsf(_test_unit) ＜ BLI_ASSERT_UNIT_EPSILON)");
}

// The half turn about Z that both routines give for −Y.
mat3 halfTurnAboutZ() {
  mat3 b = kUnitMat3;
  b.m[0][0] = b.m[1][1] = -1.0f;
  return b;
}

// The entries of the rotation from +Y onto nor that both routines share: the
// Y column is nor itself, the Y row its mirror in x and z.
mat3 yColumnAndRow(const float3& nor) {
  mat3 b{};
  b.m[0][1] = -nor.x;
  b.m[1][0] = nor.x;
  b.m[1][1] = nor.y;
  b.m[1][2] = nor.z;
  b.m[2][1] = -nor.z;
  return b;
}

// The shortest rotation from +Y onto nor, as 2.80 builds it.
mat3 rotationFromY280(const float3& nor) {
  const float theta = 1.0f + nor.y;
  const bool sideways = nor.x != 0.0f || nor.z != 0.0f;
  if (!(theta > kNegativeYClose || (sideways && theta > kNegativeY))) return halfTurnAboutZ();
  mat3 b = yColumnAndRow(nor);
  if (theta > kNegativeYClose) {
    b.m[0][0] = 1 - nor.x * nor.x / theta;
    b.m[2][2] = 1 - nor.z * nor.z / theta;
    b.m[2][0] = b.m[0][2] = -nor.x * nor.z / theta;
  } else {
    // Close to −Y the general terms cancel badly; this form uses x² + z².
    const float side = nor.x * nor.x + nor.z * nor.z;
    b.m[0][0] = (nor.x + nor.z) * (nor.x - nor.z) / -side;
    b.m[2][2] = -b.m[0][0];
    b.m[2][0] = b.m[0][2] = 2.0f * nor.x * nor.z / side;
  }
  return b;
}

// The shortest rotation from +Y onto nor, as 3.0 and later build it: close
// to −Y, where 1 + nor.y has lost its digits, it comes from x² + z² by the
// series 1 - sqrt(1 - s) ≈ s/2 + s²/8.
mat3 rotationFromY30(const float3& nor) {
  float theta = 1.0f + nor.y;
  const float side = nor.x * nor.x + nor.z * nor.z;
  if (!(theta > kPreciseTheta || side > kSingularSide * kSingularSide)) return halfTurnAboutZ();
  if (!(theta > kPreciseTheta)) theta = side * 0.5f + side * side * 0.125f;
  mat3 b = yColumnAndRow(nor);
  b.m[0][0] = 1 - nor.x * nor.x / theta;
  b.m[2][2] = 1 - nor.z * nor.z / theta;
  b.m[2][0] = b.m[0][2] = -nor.x * nor.z / theta;
  return b;
}

// The host's axis_angle_normalized_to_mat3: angle about the unit axis.
mat3 axisAngleRotation(const float3& axis, float angle) {
  const float s = std::sin(angle);
  const float c = std::cos(angle);
  const float ico = 1.0f - c;
  const float3 nsi = axis * s;
  const float n00 = (axis.x * axis.x) * ico;
  const float n01 = (axis.x * axis.y) * ico;
  const float n11 = (axis.y * axis.y) * ico;
  const float n02 = (axis.x * axis.z) * ico;
  const float n12 = (axis.y * axis.z) * ico;
  const float n22 = (axis.z * axis.z) * ico;
  return {{{n00 + c, n01 + nsi.z, n02 - nsi.y},
           {n01 - nsi.z, n11 + c, n12 + nsi.x},
           {n02 + nsi.y, n12 - nsi.x, n22 + c}}};
}

}  // namespace

void vec_roll_to_mat3_normalized(const float3& nor, float roll, mat3& mat, RollRoutine routine) {
  assertUnitOrZero(nor);
  const mat3 unrolled = routine == RollRoutine::blender280 ? rotationFromY280(nor) : rotationFromY30(nor);
  mat = mul_m3_m3m3(axisAngleRotation(nor, roll), unrolled);
}

}  // namespace sl
