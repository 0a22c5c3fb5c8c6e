#include "hair/nearest_points.h"

#include <algorithm>

namespace sl::hair::detail {
namespace {

// The distance from c to the interval [lo, hi] on one axis, as a float
// difference: no larger than the difference to any value inside.
float gap(float c, float lo, float hi) { return std::max({lo - c, c - hi, 0.0f}); }

}  // namespace

std::size_t farthestKept(std::span<const NearPoint> kept) {
  std::size_t worst = 0;
  for (std::size_t i = 1; i < kept.size(); ++i) {
    if (kept[i].distance >= kept[worst].distance) worst = i;
  }
  return worst;
}

bool boxCannotChange(const float3& centre, const float3& lo, const float3& hi, float limit, const KeptNearest& list) {
  const float3 g{gap(centre.x, lo.x, hi.x), gap(centre.y, lo.y, hi.y), gap(centre.z, lo.z, hi.z)};
  // outsideBox compares |centre - p| with limit per axis; g is at most that.
  if (limit > 0.0f && (g.x > limit || g.y > limit || g.z > limit)) return true;
  return list.full() && length(g) >= list.farthest();
}

}  // namespace sl::hair::detail
