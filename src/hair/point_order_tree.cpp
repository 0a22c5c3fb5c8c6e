/*
 * Builds the boxes from the bottom up: points are cut into short runs, each run's leaf box spans
 * its points, and each inner node's box joins those of its halves. One point that is not finite
 * ends the build early with no boxes, so usable() has to be asked before a walk.
 */
#include "hair/point_order_tree.h"

#include <algorithm>
#include <cmath>

namespace sl::hair {
namespace {

float3 lower(const float3& a, const float3& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
float3 upper(const float3& a, const float3& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

}  // namespace

PointOrderTree::PointOrderTree(std::span<const float3> points) : points_(points) {
  for (const float3& p : points) {
    if (!isFinite(p)) {
      usable_ = false;
      return;
    }
  }
  // Rounds up so that a partial last run gets its own leaf: 20 points give 3 runs, hence 4 leaves.
  const std::size_t runs = (points.size() + kRunLength - 1) / kRunLength;
  while (leafCount_ < runs) leafCount_ *= 2;
  // Leaves past the last point keep an empty box; the walk never enters them.
  lo_.assign(2 * leafCount_, {0, 0, 0});
  hi_.assign(2 * leafCount_, {0, 0, 0});
  for (std::size_t leaf = 0; leaf < runs; ++leaf) {
    const std::size_t first = leaf * kRunLength;
    const std::size_t last = std::min(first + kRunLength, points.size());
    float3 lo = points[first];
    float3 hi = points[first];
    for (std::size_t j = first + 1; j < last; ++j) {
      lo = lower(lo, points[j]);
      hi = upper(hi, points[j]);
    }
    lo_[leafCount_ + leaf] = lo;
    hi_[leafCount_ + leaf] = hi;
  }
  // Runs downwards because a node's children have higher numbers and must be finished first.
  for (std::size_t node = leafCount_ - 1; node >= 1; --node) {
    const std::size_t left = 2 * node;
    const std::size_t right = left + 1;
    // A half that starts past the last point holds none.
    std::size_t firstLeaf = right;
    while (firstLeaf < leafCount_) firstLeaf *= 2;
    // With 3 runs in 4 leaves, node 3 has leaf 7 on its right, and 7 - 4 = 3 is no run. Joining
    // that zero box would stretch the node's box to the origin.
    const bool rightHolds = firstLeaf - leafCount_ < runs;
    lo_[node] = rightHolds ? lower(lo_[left], lo_[right]) : lo_[left];
    hi_[node] = rightHolds ? upper(hi_[left], hi_[right]) : hi_[left];
  }
}

}  // namespace sl::hair
