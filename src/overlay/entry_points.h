// Reading and clearing the points of a draw-list entry without leaving it:
// entries made by the definitions have their kind's shape, but a record
// filled by another writer may hold fewer points.
#pragma once

#include <algorithm>
#include <cstddef>

#include "overlay/draw_lists.h"

namespace sl::overlay {

// Point i of the entry, or (0, 0, 0) when the entry is shorter.
inline float3 pointAt(const PointList& entry, std::size_t i) { return i < entry.size() ? entry[i] : float3{}; }

// Sets the first n points (those the entry has) to (0, 0, 0).
inline void blankPoints(PointList& entry, std::size_t n) {
  std::fill_n(entry.begin(), std::min(n, entry.size()), float3{});
}

}  // namespace sl::overlay
