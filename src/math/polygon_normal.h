#pragma once

#include <span>

#include "math/vector.h"

namespace sl {

// Unit normal of a mesh polygon from its corner positions in loop order,
// computed as the host does: a triangle by normal_tri_v3, a quad by the cross
// product of its diagonals (normal_quad_v3), larger polygons by Newell's sum.
// Fewer than three corners give (0, 0, 1); a polygon without area gives
// (0, 0, 0), which callers' degenerate tests then skip.
float3 polygonNormal(std::span<const float3> corners);

}  // namespace sl
