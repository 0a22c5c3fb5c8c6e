// A uniform grid over a list of points, for nearest searches that do not
// depend on the order the points are met in: the cells are visited in rings
// of growing distance around the searched point, and the search stops once
// no cell left can hold a point as near as the best so far.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <span>
#include <vector>

#include "math/vector.h"

namespace sl::hair {

class PointGrid {
 public:
  // Indexes points[order[i]] as entry i; entries naming no point are left
  // out. The grid keeps its own copy of the positions.
  PointGrid(std::span<const float3> points, std::span<const int> order);

  // False when a position is not finite: the searches then scan linearly.
  bool usable() const { return usable_; }
  // The point an entry names (order[entry]).
  int pointOf(int entry) const { return ids_[static_cast<std::size_t>(entry)]; }

  // Visits the cells in rings around centre (finite). Before each ring,
  // stop(bound) is asked whether to end, bound being at most the computed
  // distance (length of the difference) from centre to any entry not visited
  // yet; then visit(entry, position) runs for each entry of the ring. With
  // limit above 0 only cells that can hold a point within limit of centre on
  // every axis are visited.
  template <class Stop, class Visit>
  void forEachRing(const float3& centre, float limit, Stop&& stop, Visit&& visit) const;

 private:
  using Cell = std::array<int, 3>;
  struct Range {
    Cell lo, hi;
  };

  int axisCell(double value, std::size_t axis) const;
  Cell cellOf(const float3& p) const;
  Range cellRange(const float3& centre, float limit) const;
  float ringBound(const float3& centre, const Cell& at, int ring) const;
  std::size_t cellIndex(int x, int y, int z) const;
  template <class Visit>
  void visitCell(int x, int y, int z, Visit& visit) const;

  bool usable_ = true;
  std::vector<int> ids_;
  // Entries by cell, each cell's in entry order: cellStart_[c] .. cellStart_[c + 1].
  std::vector<int> cellStart_;
  std::vector<int> entries_;
  std::vector<float3> positions_;  // of entries_, in the same order
  std::array<double, 3> origin_{};
  double cellSize_ = 1.0;
  double magnitude_ = 0.0;  // the largest coordinate, for the rounding slack
  Cell dims_{1, 1, 1};
};

template <class Visit>
void PointGrid::visitCell(int x, int y, int z, Visit& visit) const {
  const std::size_t c = cellIndex(x, y, z);
  for (int i = cellStart_[c]; i < cellStart_[c + 1]; ++i) {
    visit(entries_[static_cast<std::size_t>(i)], positions_[static_cast<std::size_t>(i)]);
  }
}

template <class Stop, class Visit>
void PointGrid::forEachRing(const float3& centre, float limit, Stop&& stop, Visit&& visit) const {
  const Range range = cellRange(centre, limit);
  const Cell at = cellOf(centre);
  int last = 0;  // the ring that reaches the farthest cell of the range
  for (std::size_t a = 0; a < 3; ++a) last = std::max({last, at[a] - range.lo[a], range.hi[a] - at[a]});
  for (int r = 0; r <= last; ++r) {
    if (stop(ringBound(centre, at, r))) return;
    for (int z = std::max(range.lo[2], at[2] - r); z <= std::min(range.hi[2], at[2] + r); ++z) {
      for (int y = std::max(range.lo[1], at[1] - r); y <= std::min(range.hi[1], at[1] + r); ++y) {
        const bool shell = std::abs(z - at[2]) == r || std::abs(y - at[1]) == r;
        if (shell) {
          for (int x = std::max(range.lo[0], at[0] - r); x <= std::min(range.hi[0], at[0] + r); ++x) {
            visitCell(x, y, z, visit);
          }
          continue;
        }
        if (at[0] - r >= range.lo[0]) visitCell(at[0] - r, y, z, visit);
        if (at[0] + r <= range.hi[0]) visitCell(at[0] + r, y, z, visit);
      }
    }
  }
}

}  // namespace sl::hair
