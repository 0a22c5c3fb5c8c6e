// A cheap order through space for many search centres taken in turn.
#pragma once

#include <span>
#include <vector>

#include "math/vector.h"

namespace sl::hair {

// The places 0 .. n - 1 of points, grouped by the cell of a grid over their
// box that holds each, the cells in Z order (points that are not finite go
// with the first cell), in order of place within a cell: neighbouring points
// mostly come close in turn, so that searches started from the previous
// centre's answer meet theirs soon and find what they read still in cache.
std::vector<int> cellOrder(std::span<const float3> points);

}  // namespace sl::hair
