// A uniform grid over the scalp vertices for the few-nearest searches of
// the hair weights: each hair root looks at the cells around its own, ring
// by ring, until no farther cell can hold a nearer vertex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "hair/search/nearest_vertices.h"
#include "math/vector.h"

namespace sl::hair {

class VertexGrid {
 public:
  // The most points a search keeps (k below it).
  static constexpr std::size_t kMostKept = 7;
  // What a search gives for a centre far from every point (or in a hollow
  // among them), which would take the grid too many rings of cells: the
  // caller asks the sorted index instead.
  static constexpr int kFarFromPoints = -2;

  // Indexes points (copied). Unusable when there are none, when one is not
  // finite, or when they spread too far for the grid's arithmetic.
  explicit VertexGrid(std::span<const float3> points);

  bool usable() const { return usable_; }

  // What NearestPointIndex::nearestUnlessTied gives without a limit: the
  // out.size() points nearest to centre, nearest first and by index among
  // equal distances (all of them when fewer), their number; or -1 when the
  // k-th and the (k + 1)-th nearest lie at the same distance, when centre is
  // not finite, or when out holds kMostKept or more; kFarFromPoints when
  // the nearest lie beyond a few rings of cells. Distances are
  // length(point - centre) as the scan computes them.
  int nearestUnlessTied(const float3& centre, std::span<NearPoint> out) const;

 private:
  std::size_t cellOf(int x, int y, int z) const;
  int axisCell(int axis, double value) const;

  bool usable_ = false;
  double lo_[3] = {};
  double cellSize_ = 1.0;
  double inverseCellSize_ = 1.0;
  double margin_ = 0.0;
  int dims_[3] = {1, 1, 1};
  std::vector<std::uint32_t> cellStart_;  // cells + 1 offsets into the sorted points
  std::vector<float> xs_, ys_, zs_;       // the points sorted by cell
  std::vector<int> index_;                // each sorted point's index in the input
};

}  // namespace sl::hair
