#include "hair/search/point_order_tree.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>

namespace sl::hair {
namespace {

float3 lower(const float3& a, const float3& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
float3 upper(const float3& a, const float3& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

float3 lowerCorner(std::span<const float3> points, std::span<const int> order) {
  float3 lo = points[static_cast<std::size_t>(order[0])];
  for (int i : order) lo = lower(lo, points[static_cast<std::size_t>(i)]);
  return lo;
}

float3 upperCorner(std::span<const float3> points, std::span<const int> order) {
  float3 hi = points[static_cast<std::size_t>(order[0])];
  for (int i : order) hi = upper(hi, points[static_cast<std::size_t>(i)]);
  return hi;
}

float axisOf(const float3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// Orders the points of `order`, which fill the first of `runs` runs (a power
// of two), so that each half of the runs holds the points below and above a
// cut across the longest side of their box.
void splitIntoRuns(std::span<const float3> points, std::span<int> order, std::size_t runs, std::size_t runLength) {
  if (runs <= 1 || order.size() <= 1) return;
  const std::size_t leftSize = std::min(order.size(), runs / 2 * runLength);
  if (leftSize < order.size()) {
    const float3 extent = upperCorner(points, order) - lowerCorner(points, order);
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
    std::nth_element(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(leftSize), order.end(), [&](int a, int b) {
      const float pa = axisOf(points[static_cast<std::size_t>(a)], axis);
      const float pb = axisOf(points[static_cast<std::size_t>(b)], axis);
      return pa != pb ? pa < pb : a < b;
    });
  }
  splitIntoRuns(points, order.first(leftSize), runs / 2, runLength);
  splitIntoRuns(points, order.subspan(leftSize), runs / 2, runLength);
}

}  // namespace

namespace {

// The leaves of a tree over that many points: their runs, up to a power of two.
std::size_t leafCountFor(std::size_t points, std::size_t runLength) {
  const std::size_t runs = (points + runLength - 1) / runLength;
  std::size_t leaves = 1;
  while (leaves < runs) leaves *= 2;
  return leaves;
}

}  // namespace

std::vector<int> spatialOrder(std::span<const float3> points, std::size_t runLength) {
  std::vector<int> order(points.size());
  std::iota(order.begin(), order.end(), 0);
  runLength = std::max<std::size_t>(runLength, 1);
  splitIntoRuns(points, order, leafCountFor(points.size(), runLength), runLength);
  return order;
}

SortedPoints sortPoints(std::span<const float3> points, std::span<const int> chosen, std::size_t runLength) {
  SortedPoints listed;
  for (std::size_t place = 0; place < chosen.size(); ++place) {
    const int i = chosen[place];
    if (i < 0 || static_cast<std::size_t>(i) >= points.size()) continue;
    listed.places.push_back(static_cast<int>(place));
    listed.positions.push_back(points[static_cast<std::size_t>(i)]);
  }
  if (!std::all_of(listed.positions.begin(), listed.positions.end(), isFinite)) return listed;
  SortedPoints sorted;
  const std::size_t n = listed.places.size();
  sorted.places.reserve(n);
  sorted.positions.reserve(n);
  sorted.xs.reserve(n);
  sorted.ys.reserve(n);
  sorted.zs.reserve(n);
  for (int i : spatialOrder(listed.positions, runLength)) {
    const float3& q = listed.positions[static_cast<std::size_t>(i)];
    sorted.places.push_back(listed.places[static_cast<std::size_t>(i)]);
    sorted.positions.push_back(q);
    sorted.xs.push_back(q.x);
    sorted.ys.push_back(q.y);
    sorted.zs.push_back(q.z);
  }
  const std::size_t padded = (n + PointOrderTree::kLongRun - 1) / PointOrderTree::kLongRun * PointOrderTree::kLongRun;
  constexpr float kAway = std::numeric_limits<float>::infinity();
  sorted.xs.resize(padded, kAway);
  sorted.ys.resize(padded, kAway);
  sorted.zs.resize(padded, kAway);
  return sorted;
}

PointOrderTree::PointOrderTree(std::span<const float3> points, std::size_t runLength)
    : points_(points), runLength_(std::clamp<std::size_t>(runLength, 1, kLongRun)) {
  // The walks number nodes in 32 bits; more points than an int counts are
  // searched linearly.
  if (points.size() > static_cast<std::size_t>(INT32_MAX)) {
    usable_ = false;
    return;
  }
  for (const float3& p : points) {
    if (!isFinite(p)) {
      usable_ = false;
      return;
    }
  }
  const std::size_t runs = (points.size() + runLength_ - 1) / runLength_;
  leafCount_ = leafCountFor(points.size(), runLength_);
  // Leaves past the last point keep an empty box; the walk never enters them.
  lo_.assign(2 * leafCount_, {0, 0, 0});
  hi_.assign(2 * leafCount_, {0, 0, 0});
  for (std::size_t leaf = 0; leaf < runs; ++leaf) {
    const std::size_t first = leaf * runLength_;
    const std::size_t last = std::min(first + runLength_, points.size());
    float3 lo = points[first];
    float3 hi = points[first];
    for (std::size_t j = first + 1; j < last; ++j) {
      lo = lower(lo, points[j]);
      hi = upper(hi, points[j]);
    }
    lo_[leafCount_ + leaf] = lo;
    hi_[leafCount_ + leaf] = hi;
  }
  for (std::size_t node = leafCount_ - 1; node >= 1; --node) {
    const std::size_t left = 2 * node;
    const std::size_t right = left + 1;
    // A half that starts past the last point holds none.
    std::size_t firstLeaf = right;
    while (firstLeaf < leafCount_) firstLeaf *= 2;
    const bool rightHolds = firstLeaf - leafCount_ < runs;
    lo_[node] = rightHolds ? lower(lo_[left], lo_[right]) : lo_[left];
    hi_[node] = rightHolds ? upper(hi_[left], hi_[right]) : hi_[left];
  }
}

}  // namespace sl::hair
