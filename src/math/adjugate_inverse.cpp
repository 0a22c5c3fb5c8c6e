/*
 * Inverts a 3x3 matrix in closed form, as its nine signed 2x2 minors scaled by the reciprocal of
 * the determinant.
 */
#include "math/adjugate_inverse.h"

namespace sl {

mat3 adjoint_m3(const mat3& mat) {
  const auto& m = mat.m;
  mat3 r;
  r.m[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  r.m[0][1] = -m[0][1] * m[2][2] + m[0][2] * m[2][1];
  r.m[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];

  r.m[1][0] = -m[1][0] * m[2][2] + m[1][2] * m[2][0];
  r.m[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
  r.m[1][2] = -m[0][0] * m[1][2] + m[0][2] * m[1][0];

  r.m[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  r.m[2][1] = -m[0][0] * m[2][1] + m[0][1] * m[2][0];
  r.m[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  return r;
}

float determinant_m3(const mat3& mat) {
  const auto& m = mat.m;
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[1][0] * (m[0][1] * m[2][2] - m[0][2] * m[2][1]) +
         m[2][0] * (m[0][1] * m[1][2] - m[0][2] * m[1][1]);
}

bool invert_m3_m3(mat3& inverse, const mat3& m) {
  // Taken before inverse is written, so one matrix may be passed as both; adjoint_m3 likewise
  // builds its result in a local.
  const float det = determinant_m3(m);
  inverse = adjoint_m3(m);
  if (det == 0.0f) return false;
  // The host multiplies by the reciprocal rather than dividing each entry.
  const float inv = 1.0f / det;
  // A diagonal of 2, 4, 5 has determinant 40 and adjugate 20, 10, 8, which become 0.5, 0.25, 0.2.
  for (auto& c : inverse.m) {
    for (float& v : c) v *= inv;
  }
  return true;
}

}  // namespace sl
