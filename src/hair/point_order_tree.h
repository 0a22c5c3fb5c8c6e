// Bounding boxes over runs of consecutive points, nested in halves: a search
// that must meet the points in index order walks the runs in that order and
// passes over every run whose box shows it cannot change the result. Runs are
// tight where neighbouring indices lie near each other in space, as the
// vertices of a mesh and the hairs grown face by face do.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "math/vector.h"

namespace sl::hair {

class PointOrderTree {
 public:
  // Indexes points, which must outlive the tree.
  explicit PointOrderTree(std::span<const float3> points);

  std::span<const float3> points() const { return points_; }
  // False when a position is not finite: the searches then scan linearly.
  bool usable() const { return usable_; }

  // Calls run(first, last) for the runs of points [first, last) in index
  // order, leaving out each run inside a box for which pass(lo, hi) is true.
  template <class Pass, class Run>
  void forEachRun(Pass&& pass, Run&& run) const {
    if (!points_.empty()) walk(1, 0, leafCount_, pass, run);
  }

 private:
  static constexpr std::size_t kRunLength = 8;

  template <class Pass, class Run>
  void walk(std::size_t node, std::size_t firstLeaf, std::size_t leaves, Pass& pass, Run& run) const;

  std::span<const float3> points_;
  std::size_t leafCount_ = 1;  // a power of two
  // Node boxes in heap order: node 1 holds all points, node i's halves are
  // nodes 2i and 2i + 1, and the leaves are leafCount_ .. 2 leafCount_ - 1.
  std::vector<float3> lo_, hi_;
  bool usable_ = true;
};

template <class Pass, class Run>
void PointOrderTree::walk(std::size_t node, std::size_t firstLeaf, std::size_t leaves, Pass& pass, Run& run) const {
  const std::size_t first = firstLeaf * kRunLength;
  if (first >= points_.size() || pass(lo_[node], hi_[node])) return;
  if (leaves == 1) {
    run(first, std::min(first + kRunLength, points_.size()));
    return;
  }
  walk(2 * node, firstLeaf, leaves / 2, pass, run);
  walk(2 * node + 1, firstLeaf + leaves / 2, leaves / 2, pass, run);
}

}  // namespace sl::hair
