#include "math/mat3_to_quat.h"

#include <cmath>

#include "math/adjugate_inverse.h"

namespace sl {
namespace {

// From 4.2 on, squared lengths within this of 1 are left as they are.
constexpr float kUnitQuatTolerance = 0.0002f * 3.0f;

// The host's normalize_v3 leaves vectors of squared length up to this zero.
constexpr float kNormalizeMinSquared = 1e-35f;

// Columns scaled to unit length. As in the host, a column too short to
// normalise, or one that is not a number, becomes zero.
mat3 unitColumns(const mat3& mat) {
  mat3 r = mat;
  for (int c = 0; c < 3; ++c) {
    float3 axis = column(mat, c);
    if (lengthSquared(axis) > kNormalizeMinSquared) {
      normalize_v3_inv(axis);
    } else {
      axis = {0.0f, 0.0f, 0.0f};
    }
    setColumn(r, c, axis);
  }
  return r;
}

// The host's mat3_normalized_to_quat: from the trace while it is large
// enough, else from the largest diagonal element.
quat normalizedMat3ToQuat(const mat3& mat) {
  const auto& m = mat.m;
  quat q;
  const double tr = 0.25 * static_cast<double>(1.0f + m[0][0] + m[1][1] + m[2][2]);
  if (tr > static_cast<double>(1e-4f)) {
    double s = std::sqrt(tr);
    q.w = static_cast<float>(s);
    s = 1.0 / (4.0 * s);
    q.x = static_cast<float>(static_cast<double>(m[1][2] - m[2][1]) * s);
    q.y = static_cast<float>(static_cast<double>(m[2][0] - m[0][2]) * s);
    q.z = static_cast<float>(static_cast<double>(m[0][1] - m[1][0]) * s);
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    double s = 2.0f * std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]);
    q.x = static_cast<float>(0.25 * s);
    s = 1.0 / s;
    q.w = static_cast<float>(static_cast<double>(m[1][2] - m[2][1]) * s);
    q.y = static_cast<float>(static_cast<double>(m[1][0] + m[0][1]) * s);
    q.z = static_cast<float>(static_cast<double>(m[2][0] + m[0][2]) * s);
  } else if (m[1][1] > m[2][2]) {
    double s = 2.0f * std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]);
    q.y = static_cast<float>(0.25 * s);
    s = 1.0 / s;
    q.w = static_cast<float>(static_cast<double>(m[2][0] - m[0][2]) * s);
    q.x = static_cast<float>(static_cast<double>(m[1][0] + m[0][1]) * s);
    q.z = static_cast<float>(static_cast<double>(m[2][1] + m[1][2]) * s);
  } else {
    double s = 2.0f * std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]);
    q.z = static_cast<float>(0.25 * s);
    s = 1.0 / s;
    q.w = static_cast<float>(static_cast<double>(m[0][1] - m[1][0]) * s);
    q.x = static_cast<float>(static_cast<double>(m[2][0] + m[0][2]) * s);
    q.y = static_cast<float>(static_cast<double>(m[2][1] + m[1][2]) * s);
  }
  normalize_qt(q);
  return q;
}

// The quaternion of a unit rotation with w >= 0, from the branch that the
// signs of the diagonal pick. Off the w branch, component k comes from its
// trace, w from the difference wDiff (the sign of s keeps w non-negative) and
// components a and b from the sums; a trace of exactly 1 with the rest zero
// gives the pure component 1 without a normalisation.
quat canonicalMat3ToQuat(const mat3& mat, QuatRoutine routine) {
  const auto& m = mat.m;
  float q[4];
  auto axisBranch = [&q](int k, float trace, float wDiff, int a, float sumA, int b, float sumB) {
    float s = 2.0f * std::sqrt(trace);
    if (wDiff < 0.0f) s = -s;
    q[k] = 0.25f * s;
    s = 1.0f / s;
    q[0] = wDiff * s;
    q[a] = sumA * s;
    q[b] = sumB * s;
    if (trace == 1.0f && q[0] == 0.0f && q[a] == 0.0f && q[b] == 0.0f) q[k] = 1.0f;
  };
  if (m[2][2] < 0.0f) {
    if (m[0][0] > m[1][1]) {
      axisBranch(1, 1.0f + m[0][0] - m[1][1] - m[2][2], m[1][2] - m[2][1], 2, m[0][1] + m[1][0], 3, m[2][0] + m[0][2]);
    } else {
      axisBranch(2, 1.0f - m[0][0] + m[1][1] - m[2][2], m[2][0] - m[0][2], 1, m[0][1] + m[1][0], 3, m[1][2] + m[2][1]);
    }
  } else if (m[0][0] < -m[1][1]) {
    axisBranch(3, 1.0f - m[0][0] - m[1][1] + m[2][2], m[0][1] - m[1][0], 1, m[2][0] + m[0][2], 2, m[1][2] + m[2][1]);
  } else {
    // A zero matrix falls through to here and gives the unit quaternion.
    const float trace = 1.0f + m[0][0] + m[1][1] + m[2][2];
    float s = 2.0f * std::sqrt(trace);
    q[0] = 0.25f * s;
    s = 1.0f / s;
    q[1] = (m[1][2] - m[2][1]) * s;
    q[2] = (m[2][0] - m[0][2]) * s;
    q[3] = (m[0][1] - m[1][0]) * s;
    if (trace == 1.0f && q[1] == 0.0f && q[2] == 0.0f && q[3] == 0.0f) q[0] = 1.0f;
  }
  quat r{q[0], q[1], q[2], q[3]};
  const float lengthSquared = r.w * r.w + r.x * r.x + r.y * r.y + r.z * r.z;
  if (routine == QuatRoutine::blender34 || std::fabs(lengthSquared - 1.0f) >= kUnitQuatTolerance) normalize_qt(r);
  return r;
}

// A mirrored frame is read as its negation (a proper rotation), a non-finite
// one as no rotation.
mat3 properRotation(const mat3& mat) {
  const float det = determinant_m3(mat);
  if (!std::isfinite(det)) return kUnitMat3;
  if (!(det < 0.0f)) return mat;
  mat3 r = mat;
  for (auto& c : r.m) {
    for (float& v : c) v = -v;
  }
  return r;
}

}  // namespace

quat mat3_to_quat(const mat3& mat, QuatRoutine routine) {
  if (routine == QuatRoutine::blender280) return normalizedMat3ToQuat(unitColumns(mat));
  return canonicalMat3ToQuat(properRotation(unitColumns(mat)), routine);
}

}  // namespace sl
