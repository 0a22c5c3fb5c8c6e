#include "hair/search/nearest_points.h"

namespace sl::hair::detail {

std::size_t farthestKept(std::span<const NearPoint> kept) {
  std::size_t worst = 0;
  for (std::size_t i = 1; i < kept.size(); ++i) {
    if (kept[i].distance >= kept[worst].distance) worst = i;
  }
  return worst;
}

bool boxCannotChange(const float3& centre, const float3& lo, const float3& hi, float limit, const KeptNearest& list) {
  const float3 g = gapToBox(centre, lo, hi);
  // outsideBox compares |centre - p| with limit per axis; g is at most that.
  if (limit > 0.0f && (g.x > limit || g.y > limit || g.z > limit)) return true;
  return list.full() && length(g) >= list.farthest();
}

}  // namespace sl::hair::detail
