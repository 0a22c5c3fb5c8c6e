// The k scalp vertices nearest to a point, by a linear scan in vertex order.
#pragma once

#include <span>

#include "math/vector.h"

namespace sl::hair {

struct NearVertex {
  int index;
  float distance;
};

// Fills out (its size is k) with the k nearest positions to p, keeping the
// earlier vertex on a tie: a later one replaces the farthest kept only when
// strictly nearer. With limit above 0 a vertex farther than limit from p on
// any axis is skipped. Gives the number kept (below k when fewer qualify).
int nearestVertices(const float3& p, std::span<const float3> positions, float limit, std::span<NearVertex> out);

}  // namespace sl::hair
