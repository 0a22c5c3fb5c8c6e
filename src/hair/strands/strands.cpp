/*
 * Keeps non-finite coordinates out of loaded strands by emptying a strand that holds one, and
 * tallies dropped strands for a single console line.
 */
#include "hair/strands/strands.h"

#include <algorithm>
#include <cmath>

#include "diagnostics/console.h"

namespace sl::hair {

bool keepFinite(卍发& strand) {
  strand.pointCount = static_cast<std::int32_t>(strand.points.size());
  if (finitePoints(strand.points)) return true;
  strand.points.clear();
  strand.pointCount = 0;
  return false;
}

// No points count as finite, so keepFinite returns true for an empty strand.
bool finitePoints(std::span<const float3> points) {
  return std::all_of(points.begin(), points.end(),
                     [](const float3& p) { return isFinite(p); });
}

void DroppedStrands::add(int strand) {
  if (count++ == 0) first = strand;
}

void DroppedStrands::report() const {
  if (count > 0) consolef("★%d 根毛有非有限点 (NaN/inf), 不用; 第一根 ξ= %d\n", count, first);
}

void 卍头发::clear() {
  childCount = 0;
  parentCount = 0;
  children.clear();
  parents.clear();
}

}  // namespace sl::hair
