#include "hair/search/point_order_tree.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "runtime/worker_pool.h"

namespace sl::hair {
namespace {

float3 lower(const float3& a, const float3& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
float3 upper(const float3& a, const float3& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// A point with its place, side by side, so that the splits move and compare
// them without reaching back into the points.
struct PlacedPoint {
  float3 p;
  int place;
};

float axisOf(const float3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// The axis of the longest side of the points' box (x before y before z).
int longestAxis(std::span<const PlacedPoint> points) {
  float3 lo = points[0].p;
  float3 hi = points[0].p;
  for (const PlacedPoint& q : points) lo = lower(lo, q.p), hi = upper(hi, q.p);
  const float3 extent = hi - lo;
  return extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
}

// Orders the points, which fill the first of `runs` runs (a power of two),
// so that each half of the runs holds the points below and above a cut
// across the longest side of their box: the least by (coordinate, place),
// a strict order, so the halves' sets do not depend on how the points came.
// One cut: gives the size of the lower half, which is left in front.
std::size_t cutInTwo(std::span<PlacedPoint> points, std::size_t runs, std::size_t runLength) {
  const std::size_t leftSize = std::min(points.size(), runs / 2 * runLength);
  if (leftSize < points.size()) {
    const int axis = longestAxis(points);
    std::nth_element(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(leftSize), points.end(),
                     [axis](const PlacedPoint& a, const PlacedPoint& b) {
                       const float pa = axisOf(a.p, axis);
                       const float pb = axisOf(b.p, axis);
                       return pa != pb ? pa < pb : a.place < b.place;
                     });
  }
  return leftSize;
}

void splitIntoRuns(std::span<PlacedPoint> points, std::size_t runs, std::size_t runLength) {
  if (runs <= 1 || points.size() <= 1) return;
  const std::size_t leftSize = cutInTwo(points, runs, runLength);
  splitIntoRuns(points.first(leftSize), runs / 2, runLength);
  splitIntoRuns(points.subspan(leftSize), runs / 2, runLength);
}

// The same with the pool: the pieces of each level of cuts side by side,
// each cut as the recursion makes it, until there are pieces enough for
// every thread to finish some on its own.
void splitIntoRuns(runtime::WorkerPool& pool, std::span<PlacedPoint> points, std::size_t runs, std::size_t runLength) {
  struct Piece {
    std::span<PlacedPoint> points;
    std::size_t runs;
  };
  const std::size_t enough = pool.rangeCount(std::numeric_limits<std::size_t>::max() / 2);
  std::vector<Piece> level{{points, runs}};
  while (level.size() < enough) {
    std::vector<Piece> next(2 * level.size());
    pool.forEachRange(level.size(), 1, [&](std::size_t first, std::size_t end) {
      for (std::size_t i = first; i < end; ++i) {
        const Piece& piece = level[i];
        if (piece.runs <= 1 || piece.points.size() <= 1) continue;
        const std::size_t leftSize = cutInTwo(piece.points, piece.runs, runLength);
        next[2 * i] = {piece.points.first(leftSize), piece.runs / 2};
        next[2 * i + 1] = {piece.points.subspan(leftSize), piece.runs / 2};
      }
    });
    std::erase_if(next, [](const Piece& piece) { return piece.runs <= 1 || piece.points.size() <= 1; });
    if (next.empty()) return;
    level = std::move(next);
  }
  pool.forEachRange(level.size(), 1, [&](std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) splitIntoRuns(level[i].points, level[i].runs, runLength);
  });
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

std::vector<int> spatialOrder(std::span<const float3> points, std::size_t runLength, runtime::WorkerPool* pool) {
  std::vector<PlacedPoint> placed(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) placed[i] = {points[i], static_cast<int>(i)};
  runLength = std::max<std::size_t>(runLength, 1);
  if (pool != nullptr) {
    splitIntoRuns(*pool, placed, leafCountFor(points.size(), runLength), runLength);
  } else {
    splitIntoRuns(placed, leafCountFor(points.size(), runLength), runLength);
  }
  std::vector<int> order(points.size());
  for (std::size_t i = 0; i < placed.size(); ++i) order[i] = placed[i].place;
  return order;
}

SortedPoints sortPoints(std::span<const float3> points, std::span<const int> chosen, std::size_t runLength,
                        runtime::WorkerPool* pool) {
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
  for (int i : spatialOrder(listed.positions, runLength, pool)) {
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
