// The k points nearest to a centre among a set that loses points as the
// searches go on (the close-hair removal's roots leave it one by one, each
// once its hair has been searched around), nearest first: a search passes
// over every box that holds no point left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "hair/search/nearest_points.h"
#include "hair/search/point_order_tree.h"
#include "math/vector.h"

namespace sl::hair {

class NearestLivePoints {
 public:
  // Indexes points, which must outlive the index; every point is in the set.
  explicit NearestLivePoints(std::span<const float3> points);

  // Takes point j (an index into the points) out of the set for every later
  // search; an index out of range, or a point already out, changes nothing.
  void remove(int j);

  // The points that nearestPoints' scan over the points still in the set
  // keeps, with limit as a ball (Reach::ball; no limit when not above 0),
  // nearest first and by index among equal distances: out.size() of them,
  // or all that qualify when fewer. The scan keeps the k nearest whenever
  // the k-th is strictly nearer than the next; at a tie there its choice
  // depends on the order it met the points in, and this gives -1 for the
  // caller to run the scan. Also -1 where a position or the centre is not
  // finite. The search starts from the run of point `near` (an index into
  // the points, or past them for none), which pays when that point lies
  // close to centre; the result does not depend on it.
  int nearestUnlessTied(const float3& centre, std::size_t near, float limit, std::span<NearPoint> out);

  // The scan's own list, order included: nearestPoints over the points
  // still in the set with limit as a ball. For the ties that
  // nearestUnlessTied hands back.
  int nearestByScan(const float3& centre, float limit, std::span<NearPoint> out);

 private:
  struct SquaredPoint {
    std::uint32_t place;  // among the sorted points
    float squared;
  };
  static bool lessSquare(const SquaredPoint& a, const SquaredPoint& b) { return a.squared < b.squared; }

  void offerRun(std::size_t first, std::size_t last, const float3& centre, float limit, std::size_t capacity);

  // The points in their own order, with a flag each and a count per box.
  PointOrderTree inOrder_;
  std::vector<std::uint8_t> inSetByIndex_;
  std::vector<std::uint32_t> inSetPerRun_;
  // The points sorted through space, for the nearest-first search.
  SortedPoints sorted_;
  PointOrderTree tree_;
  std::vector<std::uint32_t> placeOf_;      // the sorted place of each point
  std::vector<std::uint8_t> inSet_;         // per sorted place
  std::vector<std::uint32_t> inSetPerBox_;  // per node of the tree
  // The least squares met by a search, as a heap with the greatest on top.
  std::vector<SquaredPoint> least_;
  // The points left inside a ball, for the scan.
  std::vector<NearPoint> inBall_;
};

}  // namespace sl::hair
