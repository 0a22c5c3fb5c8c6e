// Bounding boxes over runs of consecutive points, nested in halves: a search
// that must meet the points in index order walks the runs in that order and
// passes over every run whose box shows it cannot change the result. Runs are
// tight where neighbouring indices lie near each other in space, as the
// vertices of a mesh and the hairs grown face by face do.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include "math/float_quads.h"
#include "math/vector.h"

namespace sl::runtime {
class WorkerPool;
}

namespace sl::hair {

// The per-axis distances from p to the box [lo, hi] (0 inside), as float
// differences. Float subtraction, squares, sums and the square root never
// decrease when their operands grow, so on every axis the gap is at most the
// computed |p - q| of any q in the box, and length(gap) at most the computed
// length(q - p): a bound from below that is exact, not estimated.
inline float3 gapToBox(const float3& p, const float3& lo, const float3& hi) {
  return {std::max(std::max(lo.x - p.x, p.x - hi.x), 0.0f), std::max(std::max(lo.y - p.y, p.y - hi.y), 0.0f),
          std::max(std::max(lo.z - p.z, p.z - hi.z), 0.0f)};
}

// The places 0 .. n - 1 of finite points in the order of a k-d split: the
// points are cut in two across the longest side of their box, as the halves
// of a PointOrderTree with runs of runLength cut them, and each half again,
// down to single runs. A tree over the points in this order has tight,
// compact boxes at every level. With a pool the cuts of each level run side
// by side on its threads, to the same order.
std::vector<int> spatialOrder(std::span<const float3> points, std::size_t runLength,
                              runtime::WorkerPool* pool = nullptr);

// Chosen points sorted through space, for searches that meet them nearest
// first: their places in the choice and their positions, also as one array
// per axis for runs of distances computed side by side. The axis arrays go
// on to a whole number of the longest runs with points at infinity, so that
// a run is always computed at full width.
struct SortedPoints {
  std::vector<int> places;
  std::vector<float3> positions;
  std::vector<float> xs, ys, zs;
};

// The points named by chosen (indices into points; those past the end are
// left out) in spatialOrder. When a chosen point is not finite they stay in
// their order, without the per-axis arrays, and a tree over them is unusable.
// The order is cut for a tree with runs of runLength, on the pool's threads
// when one is given.
SortedPoints sortPoints(std::span<const float3> points, std::span<const int> chosen, std::size_t runLength,
                        runtime::WorkerPool* pool = nullptr);

// The squared distances from p to the n points given one array per axis, as
// lengthSquared(q - p) computes them, into squared[0 .. n): a loop whose
// lanes are independent, which the compiler runs several wide.
inline void squaredDistances(const float* xs, const float* ys, const float* zs, std::size_t n, const float3& p,
                             float* squared) {
  for (std::size_t k = 0; k < n; ++k) {
    const float dx = xs[k] - p.x;
    const float dy = ys[k] - p.y;
    const float dz = zs[k] - p.z;
    squared[k] = dx * dx + dy * dy + dz * dz;
  }
}

// The least of a stretch of values (a power of two of them, none NaN),
// halving it side by side in loops the compiler runs several lanes wide.
template <std::size_t N>
float leastOf(std::array<float, N> values) {
  static_assert(N > 0 && (N & (N - 1)) == 0);
  for (std::size_t width = N / 2; width >= 1; width /= 2) {
    for (std::size_t k = 0; k < width; ++k) values[k] = values[k + width] < values[k] ? values[k + width] : values[k];
  }
  return values[0];
}

// The same for the sorted points [first, last).
inline void squaredDistances(const SortedPoints& sorted, std::size_t first, std::size_t last, const float3& p,
                             float* squared) {
  squaredDistances(sorted.xs.data() + first, sorted.ys.data() + first, sorted.zs.data() + first, last - first, p,
                   squared);
}

// Above this bound on a squared gap the gap's computed length is above
// distance: the bound clears distance squared by a margin (1e-6 relative)
// far wider than the rounding of the square, its conversion and the root.
inline float squaredGapAbove(float distance) {
  return static_cast<float>(static_cast<double>(distance) * static_cast<double>(distance) * (1.0 + 1e-6));
}

class PointOrderTree {
 public:
  // Points per run: short runs suit the searches that keep a list in index
  // order, long ones those that compare the points of a run side by side.
  static constexpr std::size_t kShortRun = 16;
  static constexpr std::size_t kLongRun = 32;

  // Indexes points, which must outlive the tree, in runs of runLength
  // (1 to kLongRun) points.
  explicit PointOrderTree(std::span<const float3> points, std::size_t runLength = kShortRun);

  std::span<const float3> points() const { return points_; }
  // False when a position is not finite, or there are more points than an
  // int counts: the searches then scan linearly.
  bool usable() const { return usable_; }

  // Calls run(first, last) for the runs of points [first, last) in index
  // order, leaving out each run inside a box for which pass(lo, hi) is true.
  template <class Pass, class Run>
  void forEachRun(Pass&& pass, Run&& run) const {
    forEachRun([](std::size_t) { return false; }, pass, run);
  }
  // The same, leaving out also every box for which empty(node) is true
  // (numbered as nodeCount() tells).
  template <class Empty, class Pass, class Run>
  void forEachRun(Empty&& empty, Pass&& pass, Run&& run) const {
    if (!points_.empty()) walk(1, 0, leafCount_, empty, pass, run);
  }

  // As forEachRun, but taking first, of the two halves of a box, the one
  // nearer to centre, for searches that do not depend on the order and judge
  // a box by its gap g = gapToBox(centre, box) alone: a box is passed over
  // when outside(g), which must not change during the search, or when
  // beyond(lengthSquared(g)), which may start to hold as the search goes on.
  template <class Outside, class Beyond, class Run>
  void forEachRunByGap(const float3& centre, Outside&& outside, Beyond&& beyond, Run&& run) const;

  // As forEachRunByGap, starting from the run of the point at index `from`
  // and then taking the other half of each box on the way up from it: when
  // that point lies near the centre (a search seeded with a good guess), the
  // runs around it come first and the boxes above it are never judged, only
  // their other halves.
  template <class Outside, class Beyond, class Run>
  void forEachRunByGapFrom(std::size_t from, const float3& centre, Outside&& outside, Beyond&& beyond,
                           Run&& run) const;

  // The boxes in heap order: node 1 holds all points, node i's halves are
  // nodes 2i and 2i + 1, every number is below nodeCount(), and the run of
  // point j is node runNode(j). Searches over a set that loses points keep
  // their own count per node by these numbers.
  std::size_t nodeCount() const { return 2 * leafCount_; }
  std::size_t runNode(std::size_t j) const { return leafCount_ + j / runLength_; }

  // As forEachRunByGapFrom, passing over also every box for which
  // empty(node) is true (a box none of whose points the search still takes).
  template <class Empty, class Outside, class Beyond, class Run>
  void forEachRunByGapFrom(std::size_t from, const float3& centre, Empty&& empty, Outside&& outside, Beyond&& beyond,
                           Run&& run) const;

  // Searches from up to N centres at once (those past N are left out; N a
  // whole number of vectors of four), for centres near each other: one walk
  // judges each box for all of them side by side. Lane k, the search from
  // centres[k], passes over a box when the box lies farther than limit from
  // its centre on an axis (limit above 0) or its squared gap is above
  // bounds[k], which the search may lower as it goes (a lane that searches
  // nothing keeps a bound below 0, as do the lanes past the centres; one
  // with no bound yet, infinity). Calls run(first, last, gaps) for every run
  // some lane does not pass over, with each lane's squared gap to the run:
  // infinity where it lies outside the limit, which no lane searches. The
  // more lanes, the fewer walks; kLanes suits searches whose centres drift
  // apart soon.
  static constexpr std::size_t kLanes = 8;
  template <std::size_t N>
  using LanesOf = std::array<float, N>;
  using Lanes = LanesOf<kLanes>;
  template <std::size_t N, class Run>
  void forEachRunForLanes(std::span<const float3> centres, float limit, const LanesOf<N>& bounds, Run&& run) const;

 private:
  // The walk of forEachRunByGap over the box `node`, whose leaves are
  // firstLeaf .. firstLeaf + leaves - 1.
  template <class Empty, class Outside, class Beyond, class Run>
  void walkByGap(std::size_t node, std::size_t firstLeaf, std::size_t leaves, const float3& centre, Empty& empty,
                 Outside& outside, Beyond& beyond, Run& run) const;

  template <class Empty, class Pass, class Run>
  void walk(std::size_t node, std::size_t firstLeaf, std::size_t leaves, Empty& empty, Pass& pass, Run& run) const;

  std::span<const float3> points_;
  std::size_t runLength_;
  std::size_t leafCount_ = 1;  // a power of two
  // Node boxes in heap order: node 1 holds all points, node i's halves are
  // nodes 2i and 2i + 1, and the leaves are leafCount_ .. 2 leafCount_ - 1.
  std::vector<float3> lo_, hi_;
  bool usable_ = true;
};

template <class Empty, class Pass, class Run>
void PointOrderTree::walk(std::size_t node, std::size_t firstLeaf, std::size_t leaves, Empty& empty, Pass& pass,
                          Run& run) const {
  const std::size_t first = firstLeaf * runLength_;
  if (first >= points_.size() || empty(node) || pass(lo_[node], hi_[node])) return;
  if (leaves == 1) {
    run(first, std::min(first + runLength_, points_.size()));
    return;
  }
  walk(2 * node, firstLeaf, leaves / 2, empty, pass, run);
  walk(2 * node + 1, firstLeaf + leaves / 2, leaves / 2, empty, pass, run);
}

// Boxes a search over all points never finds empty.
inline constexpr auto kNoBoxEmpty = [](std::size_t) { return false; };

template <class Outside, class Beyond, class Run>
void PointOrderTree::forEachRunByGap(const float3& centre, Outside&& outside, Beyond&& beyond, Run&& run) const {
  auto empty = kNoBoxEmpty;
  if (!points_.empty()) walkByGap(1, 0, leafCount_, centre, empty, outside, beyond, run);
}

// Every leaf is the start's own or lies below one of the other halves met on
// the way up, so each run is met once or passed over by its box as the walk
// from the top would pass over it.
template <class Outside, class Beyond, class Run>
void PointOrderTree::forEachRunByGapFrom(std::size_t from, const float3& centre, Outside&& outside, Beyond&& beyond,
                                         Run&& run) const {
  forEachRunByGapFrom(from, centre, kNoBoxEmpty, outside, beyond, run);
}

template <class Empty, class Outside, class Beyond, class Run>
void PointOrderTree::forEachRunByGapFrom(std::size_t from, const float3& centre, Empty&& empty, Outside&& outside,
                                         Beyond&& beyond, Run&& run) const {
  if (points_.empty()) return;
  if (from >= points_.size()) {
    walkByGap(1, 0, leafCount_, centre, empty, outside, beyond, run);
    return;
  }
  std::size_t firstLeaf = from / runLength_;
  std::size_t node = leafCount_ + firstLeaf;
  walkByGap(node, firstLeaf, 1, centre, empty, outside, beyond, run);
  for (std::size_t leaves = 1; node > 1; leaves *= 2, node /= 2) {
    const std::size_t otherFirstLeaf = firstLeaf ^ leaves;
    if (otherFirstLeaf * runLength_ < points_.size())
      walkByGap(node ^ 1, otherFirstLeaf, leaves, centre, empty, outside, beyond, run);
    firstLeaf &= ~leaves;
  }
}

// Depth first without recursion: a box waits on the stack with its squared
// gap until its turn, when the bound found so far may let the search pass
// over it; a box the bound already passes over, or that lies outside for
// good, never waits. The stack holds at most one waiting half per level of
// the tree.
template <class Empty, class Outside, class Beyond, class Run>
void PointOrderTree::walkByGap(std::size_t node, std::size_t firstLeaf, std::size_t leaves, const float3& centre,
                               Empty& empty, Outside& outside, Beyond& beyond, Run& run) const {
  struct Waiting {
    std::uint32_t node, firstLeaf, leaves;
    float gapSquared;
  };
  std::array<Waiting, 8 * sizeof(std::size_t) + 1> stack;
  std::size_t top = 0;
  const auto gapOf = [&](std::size_t n) { return gapToBox(centre, lo_[n], hi_[n]); };
  // Node numbers stay below 2 leafCount_, within 32 bits for a usable tree.
  const auto wait = [&](std::size_t n, std::size_t first, std::size_t count, const float3& gap) {
    const float gapSquared = lengthSquared(gap);
    if (empty(n) || outside(gap) || beyond(gapSquared)) return;
    stack[top++] = Waiting{static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(first),
                           static_cast<std::uint32_t>(count), gapSquared};
  };
  wait(node, firstLeaf, leaves, gapOf(node));
  while (top > 0) {
    const Waiting box = stack[--top];
    if (beyond(box.gapSquared)) continue;
    const std::size_t first = std::size_t{box.firstLeaf} * runLength_;
    if (box.leaves == 1) {
      run(first, std::min(first + runLength_, points_.size()));
      continue;
    }
    const std::size_t half = box.leaves / 2;
    const std::size_t left = 2 * std::size_t{box.node};
    const float3 leftGap = gapOf(left);
    if ((box.firstLeaf + half) * runLength_ >= points_.size()) {
      wait(left, box.firstLeaf, half, leftGap);
      continue;
    }
    const float3 rightGap = gapOf(left + 1);
    if (lengthSquared(rightGap) < lengthSquared(leftGap)) {
      wait(left, box.firstLeaf, half, leftGap);
      wait(left + 1, box.firstLeaf + half, half, rightGap);
    } else {
      wait(left + 1, box.firstLeaf + half, half, rightGap);
      wait(left, box.firstLeaf, half, leftGap);
    }
  }
}

// Each lane's gap is gapToBox's, squared as lengthSquared squares it, so a
// lane passes over exactly the boxes its own walk would. A box waits with
// the gaps of all lanes; it is judged again, against the lowered bounds,
// when its turn comes. The nearer half (by its least gap among the lanes it
// serves) goes first.
template <std::size_t N, class Run>
void PointOrderTree::forEachRunForLanes(std::span<const float3> centres, float limit, const LanesOf<N>& bounds,
                                        Run&& run) const {
  static_assert(N > 0 && N % 4 == 0);
  if (points_.empty()) return;
  constexpr float kAway = std::numeric_limits<float>::infinity();
  struct Waiting {
    std::uint32_t node, firstLeaf, leaves;
    LanesOf<N> gaps;
  };
  std::array<Waiting, 8 * sizeof(std::size_t) + 1> stack;
  std::size_t top = 0;
  constexpr std::size_t kQuads = N / 4;
  const Quad zero = splat(0.0f);
  const Quad away = splat(kAway);
  const bool boxed = limit > 0.0f;
  const Quad reach = boxed ? splat(limit) : away;
  std::array<Quad, kQuads> qx{}, qy{}, qz{};
  for (std::size_t k = 0; k < std::min(centres.size(), N); ++k) {
    qx[k / 4][k % 4] = centres[k].x;
    qy[k / 4][k % 4] = centres[k].y;
    qz[k / 4][k % 4] = centres[k].z;
  }
  const auto gapsOf = [&](std::size_t n, LanesOf<N>& gaps) {
    const float3 lo = lo_[n];
    const float3 hi = hi_[n];
    for (std::size_t q = 0; q < kQuads; ++q) {
      const Quad gx = larger(larger(lo.x - qx[q], qx[q] - hi.x), zero);
      const Quad gy = larger(larger(lo.y - qy[q], qy[q] - hi.y), zero);
      const Quad gz = larger(larger(lo.z - qz[q], qz[q] - hi.z), zero);
      const Quad squared = gx * gx + gy * gy + gz * gz;
      Quad g = squared;
      if (boxed) g = larger(larger(gx, gy), gz) > reach ? away : squared;
      std::memcpy(gaps.data() + 4 * q, &g, sizeof g);
    }
  };
  // The least gap among the lanes that do not pass over the box, or infinity.
  const auto leastServed = [&](const LanesOf<N>& gaps) {
    Quad least = away;
    for (std::size_t q = 0; q < kQuads; ++q) {
      const Quad g = quadAt(gaps.data() + 4 * q);
      const Quad served = g <= quadAt(bounds.data() + 4 * q) ? g : away;
      least = served < least ? served : least;
    }
    return leastLane(least);
  };
  const auto wait = [&](std::size_t n, std::size_t first, std::size_t count, const LanesOf<N>& gaps) {
    stack[top++] = Waiting{static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(first),
                           static_cast<std::uint32_t>(count), gaps};
  };
  LanesOf<N> rootGaps;
  gapsOf(1, rootGaps);
  if (leastServed(rootGaps) < kAway) wait(1, 0, leafCount_, rootGaps);
  while (top > 0) {
    const Waiting box = stack[--top];
    if (!(leastServed(box.gaps) < kAway)) continue;
    const std::size_t first = std::size_t{box.firstLeaf} * runLength_;
    if (box.leaves == 1) {
      run(first, std::min(first + runLength_, points_.size()), box.gaps);
      continue;
    }
    const std::size_t node = box.node, firstLeaf = box.firstLeaf, half = box.leaves / 2;
    LanesOf<N> leftGaps, rightGaps;
    gapsOf(2 * node, leftGaps);
    const float leftLeast = leastServed(leftGaps);
    const bool rightHolds = (firstLeaf + half) * runLength_ < points_.size();
    float rightLeast = kAway;
    if (rightHolds) {
      gapsOf(2 * node + 1, rightGaps);
      rightLeast = leastServed(rightGaps);
    }
    if (rightLeast < leftLeast) {
      if (leftLeast < kAway) wait(2 * node, firstLeaf, half, leftGaps);
      wait(2 * node + 1, firstLeaf + half, half, rightGaps);
    } else {
      if (rightLeast < kAway) wait(2 * node + 1, firstLeaf + half, half, rightGaps);
      if (leftLeast < kAway) wait(2 * node, firstLeaf, half, leftGaps);
    }
  }
}

}  // namespace sl::hair
