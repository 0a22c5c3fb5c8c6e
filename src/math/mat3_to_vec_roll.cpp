#include "math/mat3_to_vec_roll.h"

#include <cmath>

#include "math/adjugate_inverse.h"
#include "math/mat3_to_quat.h"
#include "math/vec_roll_to_mat3.h"

namespace sl {
namespace {

bool allFinite(const float3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The turn about Y in r, as 3.0 and later take it: the twist of r's
// quaternion, read from its non-negative form.
float twistAboutY(const mat3& r) {
  quat q = mat3_to_quat(r, QuatRoutine::blender34);
  if (q.w < 0.0f) q = {-q.w, -q.x, -q.y, -q.z};
  return 2.0f * std::atan2(q.y, q.w);
}

}  // namespace

std::optional<float> mat3_to_vec_roll(const mat3& m, float3* vec, RollRoutine routine) {
  float3 direction = column(m, 1);
  if (vec != nullptr) *vec = direction;
  normalize_v3_inv(direction);
  if (!allFinite(direction) || isDegenerate(direction)) return std::nullopt;
  mat3 unrolled;
  vec_roll_to_mat3_normalized(direction, 0.0f, unrolled, routine);
  mat3 inverse;
  invert_m3_m3(inverse, unrolled);
  const mat3 r = mul_m3_m3m3(inverse, m);
  const float roll = routine == RollRoutine::blender280 ? std::atan2(r.m[2][0], r.m[2][2]) : twistAboutY(r);
  if (!std::isfinite(roll)) return std::nullopt;
  return roll;
}

}  // namespace sl
