#include "hair/search/nearest_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace sl::hair::detail {

std::size_t farthestKept(std::span<const NearPoint> kept) {
  std::size_t worst = 0;
  for (std::size_t i = 1; i < kept.size(); ++i) {
    if (kept[i].distance >= kept[worst].distance) worst = i;
  }
  return worst;
}

bool boxCannotChange(const float3& centre, const float3& lo, const float3& hi, float limit, const KeptNearest& list) {
  const float3 g = gapToBox(centre, lo, hi);
  // outsideBox compares |centre - p| with limit per axis; g is at most that.
  if (limit > 0.0f && (g.x > limit || g.y > limit || g.z > limit)) return true;
  return list.full() && length(g) >= list.farthest();
}

}  // namespace sl::hair::detail

namespace sl::hair {
namespace {

constexpr std::size_t kMostKept = 8;

// A point met by the search, by its place among the sorted points and its
// squared distance.
struct SquaredPoint {
  int index;
  float squared;
};

// The points of least squared distance met so far, up to a capacity, in
// order. Of equal squares it keeps either: their distances are equal too,
// and the kept list is put in (distance, index) order once it is done.
class LeastSquares {
 public:
  explicit LeastSquares(std::size_t capacity) : capacity_(std::min(capacity, kMostKept)) {}

  bool full() const { return size_ == capacity_; }
  std::size_t size() const { return size_; }
  const SquaredPoint& operator[](std::size_t i) const { return kept_[i]; }
  // Only a point strictly below this bound can enter the list.
  float bound() const { return full() ? kept_[size_ - 1].squared : std::numeric_limits<float>::infinity(); }

  void offer(int index, float squared) {
    if (full() && !(squared < kept_[size_ - 1].squared)) return;
    std::size_t at = full() ? size_ - 1 : size_++;
    for (; at > 0 && squared < kept_[at - 1].squared; --at) kept_[at] = kept_[at - 1];
    kept_[at] = {index, squared};
  }

 private:
  std::array<SquaredPoint, kMostKept> kept_{};
  std::size_t capacity_;
  std::size_t size_ = 0;
};

bool nearerPair(const NearPoint& a, const NearPoint& b) {
  return a.distance < b.distance || (a.distance == b.distance && a.index < b.index);
}

std::vector<int> allIndices(std::size_t n) {
  std::vector<int> indices(n);
  std::iota(indices.begin(), indices.end(), 0);
  return indices;
}

}  // namespace

NearestPointIndex::NearestPointIndex(std::span<const float3> points)
    : sorted_(sortPoints(points, allIndices(points.size()), PointOrderTree::kLongRun)), tree_(sorted_.positions, PointOrderTree::kLongRun) {}

// Every point outside the k + 1 least squares is at least as far as the
// last of them, so when the k-th distance is strictly below the (k + 1)-th,
// the k least are the only k points the scan can keep: a point it leaves out
// was never nearer than any it kept. The square root never decreases, so
// the k-th and (k + 1)-th least distances are the roots of the k-th and
// (k + 1)-th least squares, and the search compares squares alone.
int NearestPointIndex::nearestUnlessTied(const float3& centre, float limit, std::span<NearPoint> out) const {
  std::size_t start = sorted_.places.size();
  return nearestUnlessTied(centre, limit, out, start);
}

int NearestPointIndex::nearestUnlessTied(const float3& centre, float limit, std::span<NearPoint> out,
                                         std::size_t& start) const {
  if (out.empty()) return 0;
  if (!tree_.usable() || !isFinite(centre) || out.size() >= kMostKept) return -1;
  LeastSquares least(out.size() + 1);
  float bound = least.bound();
  tree_.forEachRunByGapFrom(
      start, centre,
      [&](const float3& g) { return limit > 0.0f && (g.x > limit || g.y > limit || g.z > limit); },
      // A box's squared gap is at most every computed square in it (see gapToBox).
      [&](float gapSquared) { return gapSquared > bound; },
      [&](std::size_t first, std::size_t last) {
        std::array<float, PointOrderTree::kLongRun> squared;
        squaredDistances(sorted_, first, last, centre, squared.data());
        for (std::size_t k = 0, n = last - first; k < n; ++k) {
          if (!(squared[k] <= bound)) continue;
          if (limit > 0.0f && outsideBox(centre, sorted_.positions[first + k], limit)) continue;
          least.offer(static_cast<int>(first + k), squared[k]);
          bound = least.bound();
        }
      });
  std::array<NearPoint, kMostKept> found{};
  if (least.size() > 0) start = static_cast<std::size_t>(least[0].index);
  for (std::size_t i = 0; i < least.size(); ++i) {
    found[i] = {sorted_.places[static_cast<std::size_t>(least[i].index)], std::sqrt(least[i].squared)};
  }
  const std::size_t k = out.size();
  if (least.size() > k && found[k - 1].distance == found[k].distance) return -1;
  const std::size_t kept = std::min(k, least.size());
  // In order of squares already, the kept need only their equal distances
  // put in index order.
  for (std::size_t i = 0; i < kept; ++i) {
    std::size_t at = i;
    for (; at > 0 && nearerPair(found[i], out[at - 1]); --at) out[at] = out[at - 1];
    out[at] = found[i];
  }
  return static_cast<int>(kept);
}

}  // namespace sl::hair
