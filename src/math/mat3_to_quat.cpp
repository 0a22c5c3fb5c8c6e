#include "math/mat3_to_quat.h"

#include <cmath>

namespace sl {
namespace {

// Columns scaled to unit length. The host leaves a zero column zero; an
// unguarded normalise would turn it into NaN.
mat3 unitColumns(const mat3& mat) {
  mat3 r = mat;
  for (int c = 0; c < 3; ++c) {
    float3 axis = column(mat, c);
    if (lengthSquared(axis) > 0.0f) normalize_v3_inv(axis);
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

}  // namespace

quat mat3_to_quat(const mat3& mat) { return normalizedMat3ToQuat(unitColumns(mat)); }

}  // namespace sl
