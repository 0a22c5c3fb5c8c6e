// The k scalp vertices nearest to a hair root.
#pragma once

#include "hair/search/nearest_points.h"

namespace sl::hair {

using NearVertex = NearPoint;

// The nearest-points search over every scalp vertex; see nearestPoints.
inline int nearestVertices(const float3& p, std::span<const float3> positions, float limit, std::span<NearVertex> out) {
  return nearestPoints(p, positions, [](int) { return false; }, limit, out);
}

// The same search over the vertices of a tree built once for many roots.
inline int nearestVertices(const PointOrderTree& vertices, const float3& p, float limit, std::span<NearVertex> out) {
  return nearestPoints(vertices, p, [](int) { return false; }, limit, out);
}

}  // namespace sl::hair
