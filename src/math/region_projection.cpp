/*
 * Carries a world point through the view's matrix, divides by w and maps -1 to 1 onto the region's
 * width and height.
 */
#include "math/region_projection.h"

namespace sl {

RegionProjection regionProjection(const mat4& persmat, int width, int height) {
  return {persmat, static_cast<float>(width * 0.5), static_cast<float>(height * 0.5)};
}

float2 projectToRegion(const RegionProjection& view, const float3& p) {
  const auto& m = view.persmat.m;
  const float w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
  const float x = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
  const float y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
  // With width 101 the half is 50.5, so x / w of -1 lands on 0 and 1 on 101.
  return {x / w * view.halfWidth + view.halfWidth, y / w * view.halfHeight + view.halfHeight};
}

}  // namespace sl
