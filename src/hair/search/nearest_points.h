// The k points nearest to a centre, as a linear scan in index order finds
// them: every k-nearest search of the hair code goes through here. The
// indexed search over a PointOrderTree gives the same list, order included.
#pragma once

#include <cstddef>
#include <span>

#include "hair/search/point_order_tree.h"
#include "math/vector.h"

namespace sl::hair {

struct NearPoint {
  int index;
  float distance;
};

// How a limit above 0 bounds the points a search takes: within it on every
// axis (a box around the centre, which turns with the world), or within it
// of the centre (a ball, the same however the points are turned).
enum class Reach { box, ball };

namespace detail {
// The kept entry a nearer point replaces: the farthest, the last of equals,
// so that the point found first wins a tie.
std::size_t farthestKept(std::span<const NearPoint> kept);

// The scan's list: the first k points offered fill it, and a later one
// replaces the farthest kept only when strictly nearer.
class KeptNearest {
 public:
  explicit KeptNearest(std::span<NearPoint> out) : out_(out) {}

  bool full() const { return kept_ == out_.size(); }
  float farthest() const { return out_[worst_].distance; }
  int kept() const { return static_cast<int>(kept_); }

  template <class Skip>
  void offer(const float3& centre, std::span<const float3> points, std::size_t j, Skip& skip, float limit,
             Reach reach) {
    const int index = static_cast<int>(j);
    const bool bounded = limit > 0.0f;
    if (skip(index) || (bounded && reach == Reach::box && outsideBox(centre, points[j], limit))) return;
    const float d = length(points[j] - centre);
    if (bounded && reach == Reach::ball && d > limit) return;
    keep(index, d);
  }

  // The list's step for a point the scan takes, at distance d.
  void keep(int index, float d) {
    if (kept_ < out_.size()) {
      out_[kept_++] = {index, d};
      if (kept_ == out_.size()) worst_ = farthestKept(out_);
    } else if (d < out_[worst_].distance) {
      out_[worst_] = {index, d};
      worst_ = farthestKept(out_);
    }
  }

 private:
  std::span<NearPoint> out_;
  std::size_t kept_ = 0;
  std::size_t worst_ = 0;
};

// Whether every point in the box [lo, hi] lies outside the limit's reach
// around centre, or, with the list full, no nearer than its farthest (the
// gaps to the box bound every point's computed distance from below, see
// gapToBox).
bool boxCannotChange(const float3& centre, const float3& lo, const float3& hi, float limit, Reach reach,
                     const KeptNearest& list);
}  // namespace detail

// Fills out (its size is k) with the k points nearest to centre among those
// that skip(index) lets through: the first k found fill it, and a later one
// replaces the farthest kept only when strictly nearer. With limit above 0 a
// point farther than limit from centre on any axis (Reach::box), or farther
// than limit (Reach::ball), is left out. Gives the number kept (below k when
// fewer qualify).
template <class Skip>
int nearestPoints(const float3& centre, std::span<const float3> points, Skip&& skip, float limit,
                  std::span<NearPoint> out, Reach reach = Reach::box) {
  if (out.empty()) return 0;
  detail::KeptNearest list(out);
  for (std::size_t j = 0; j < points.size(); ++j) list.offer(centre, points, j, skip, limit, reach);
  return list.kept();
}

// The same search over the tree's points, with the same result, order of out
// included. It is the scan itself: the points are offered in index order,
// and a run is passed over only when no point in it would change the list
// (outside the limit box, or, once the list is full, no nearer than its
// farthest, which never grows). Leaving out offers that change nothing keeps
// every later step, and so the result, as the full scan has it.
template <class Skip>
int nearestPoints(const PointOrderTree& tree, const float3& centre, Skip&& skip, float limit,
                  std::span<NearPoint> out, Reach reach = Reach::box) {
  return nearestPoints(tree, centre, skip, kNoBoxEmpty, limit, out, reach);
}

// The same, passing over also every box (numbered as in the tree) for which
// empty(node) is true: one where skip leaves out every point.
template <class Skip, class Empty>
int nearestPoints(const PointOrderTree& tree, const float3& centre, Skip&& skip, Empty&& empty, float limit,
                  std::span<NearPoint> out, Reach reach) {
  if (!tree.usable() || !isFinite(centre)) return nearestPoints(centre, tree.points(), skip, limit, out, reach);
  if (out.empty()) return 0;
  detail::KeptNearest list(out);
  tree.forEachRun(
      empty,
      [&](const float3& lo, const float3& hi) { return detail::boxCannotChange(centre, lo, hi, limit, reach, list); },
      [&](std::size_t first, std::size_t last) {
        for (std::size_t j = first; j < last; ++j) list.offer(centre, tree.points(), j, skip, limit, reach);
      });
  return list.kept();
}

// The points of a set sorted through space, for k-nearest searches that
// meet them nearest first and need not replay the scan's order.
class NearestPointIndex {
 public:
  // Indexes points, which must outlive the index.
  explicit NearestPointIndex(std::span<const float3> points);

  // The points the scan of nearestPoints keeps (nothing skipped), nearest
  // first and by index among equals: out.size() of them, or all that lie
  // inside the limit box when fewer. The scan keeps the k nearest whenever
  // the k-th is strictly nearer than the next; at a tie there its choice
  // depends on the order it met the points in, and this gives -1 for the
  // caller to run the scan. Also -1 where a position or the centre is not
  // finite.
  int nearestUnlessTied(const float3& centre, float limit, std::span<NearPoint> out) const;
  // The same, starting the search from the sorted point at start, and
  // leaving there the sorted point nearest to centre, if found: searches
  // for centres near each other in turn meet their points soonest. The
  // result does not depend on start.
  int nearestUnlessTied(const float3& centre, float limit, std::span<NearPoint> out, std::size_t& start) const;
  // The same for each of centres with k points each: centre i's go to
  // out[i k, i k + k) and their number (or -1) to kept[i], for as many
  // centres as out and kept have room for. The centres are searched
  // PointOrderTree::kLanes at a time, one walk serving them side by side,
  // which pays when neighbours come together.
  void nearestUnlessTied(std::span<const float3> centres, float limit, std::size_t k, std::span<NearPoint> out,
                         std::span<int> kept) const;

 private:
  // nearestUnlessTied for at most PointOrderTree::kLanes finite centres,
  // lane i starting from the sorted point starts[i] and leaving there the
  // one nearest its centre.
  void nearestSideBySide(std::span<const float3> centres, float limit, std::size_t k, std::span<NearPoint> out,
                         std::span<int> kept, std::span<std::size_t> starts) const;

  SortedPoints sorted_;
  PointOrderTree tree_;
};

}  // namespace sl::hair
