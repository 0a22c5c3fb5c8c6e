#include "math/polygon_normal.h"

namespace sl {
namespace {

// The host's normalize_v3 leaves vectors of squared length up to this at zero.
constexpr float kHostNormalizeMinSquared = 1e-35f;

// normal_tri_v3 before its normalisation.
float3 triangleCross(const float3& v1, const float3& v2, const float3& v3) {
  return cross(v1 - v2, v2 - v3);
}

// normal_quad_v3 before its normalisation: the diagonals' cross product.
float3 quadCross(const float3& v1, const float3& v2, const float3& v3, const float3& v4) {
  return cross(v1 - v3, v2 - v4);
}

// Newell's sum over the closed corner loop, term by term as the host adds it.
float3 newellSum(std::span<const float3> corners) {
  float3 n{0.0f, 0.0f, 0.0f};
  const float3* prev = &corners.back();
  for (const float3& cur : corners) {
    n.x += (prev->y - cur.y) * (prev->z + cur.z);
    n.y += (prev->z - cur.z) * (prev->x + cur.x);
    n.z += (prev->x - cur.x) * (prev->y + cur.y);
    prev = &cur;
  }
  return n;
}

}  // namespace

float3 polygonNormal(std::span<const float3> corners) {
  float3 n;
  switch (corners.size()) {
    case 0:
    case 1:
    case 2:
      return {0.0f, 0.0f, 1.0f};
    case 3:
      n = triangleCross(corners[0], corners[1], corners[2]);
      break;
    case 4:
      n = quadCross(corners[0], corners[1], corners[2], corners[3]);
      break;
    default:
      n = newellSum(corners);
      break;
  }
  if (!(lengthSquared(n) > kHostNormalizeMinSquared)) return {0.0f, 0.0f, 0.0f};
  normalize_v3_inv(n);
  return n;
}

}  // namespace sl
