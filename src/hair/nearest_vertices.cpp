/*
 * Scans the positions once, filling out with the first k that pass the limit and then overwriting
 * its farthest entry, so the result is not sorted by distance.
 */
#include "hair/nearest_vertices.h"

#include <cmath>

namespace sl::hair {
namespace {

bool outsideBox(const float3& a, const float3& b, float limit) {
  // This is a box, not a sphere: with limit 1 an offset of (1, 1, 1) passes, though its length is
  // about 1.73.
  return std::fabs(a.x - b.x) > limit || std::fabs(a.y - b.y) > limit || std::fabs(a.z - b.z) > limit;
}

// The kept entry a nearer vertex replaces: the farthest, the last of equals.
int farthestKept(std::span<const NearVertex> kept) {
  int worst = 0;
  for (int i = 1; i < static_cast<int>(kept.size()); ++i) {
    // For distances 2, 5, 5 the >= moves worst from 0 to 1 to 2.
    if (kept[static_cast<std::size_t>(i)].distance >= kept[static_cast<std::size_t>(worst)].distance) worst = i;
  }
  return worst;
}

}  // namespace

int nearestVertices(const float3& p, std::span<const float3> positions, float limit, std::span<NearVertex> out) {
  int kept = 0;
  const int k = static_cast<int>(out.size());
  for (int v = 0; v < static_cast<int>(positions.size()); ++v) {
    const float3& q = positions[static_cast<std::size_t>(v)];
    if (limit > 0.0f && outsideBox(p, q, limit)) continue;
    const float d = length(q - p);
    if (kept < k) {
      out[static_cast<std::size_t>(kept++)] = {v, d};
      continue;
    }
    const int worst = farthestKept(out);
    if (d < out[static_cast<std::size_t>(worst)].distance) out[static_cast<std::size_t>(worst)] = {v, d};
  }
  return kept;
}

}  // namespace sl::hair
