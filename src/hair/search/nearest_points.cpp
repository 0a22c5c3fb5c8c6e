#include "hair/search/nearest_points.h"

#include <array>
#include <cmath>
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

// The least (distance, index) pairs met so far, up to a capacity, in order.
class LeastPairs {
 public:
  explicit LeastPairs(std::size_t capacity) : capacity_(std::min(capacity, kMostKept)) {}

  bool full() const { return size_ == capacity_; }
  std::size_t size() const { return size_; }
  const NearPoint& operator[](std::size_t i) const { return kept_[i]; }
  float last() const { return kept_[size_ - 1].distance; }

  void offer(int index, float distance) {
    if (full() && !precedes(index, distance, kept_[size_ - 1])) return;
    std::size_t at = full() ? size_ - 1 : size_++;
    for (; at > 0 && precedes(index, distance, kept_[at - 1]); --at) kept_[at] = kept_[at - 1];
    kept_[at] = {index, distance};
  }

 private:
  static bool precedes(int index, float distance, const NearPoint& other) {
    return distance < other.distance || (distance == other.distance && index < other.index);
  }

  std::array<NearPoint, kMostKept> kept_{};
  std::size_t capacity_;
  std::size_t size_ = 0;
};

std::vector<int> allIndices(std::size_t n) {
  std::vector<int> indices(n);
  std::iota(indices.begin(), indices.end(), 0);
  return indices;
}

}  // namespace

NearestPointIndex::NearestPointIndex(std::span<const float3> points)
    : sorted_(sortPoints(points, allIndices(points.size()), PointOrderTree::kLongRun)), tree_(sorted_.positions, PointOrderTree::kLongRun) {}

// Every point outside the k + 1 least pairs is at least as far as the last
// of them, so when the k-th is strictly nearer than the (k + 1)-th, the k
// least are the only k points the scan can keep: a point it leaves out was
// never nearer than any it kept.
int NearestPointIndex::nearestUnlessTied(const float3& centre, float limit, std::span<NearPoint> out) const {
  if (out.empty()) return 0;
  if (!tree_.usable() || !isFinite(centre) || out.size() >= kMostKept) return -1;
  LeastPairs least(out.size() + 1);
  float pruneAbove = squaredGapAbove(1e30f);
  tree_.forEachRunByGap(
      centre,
      [&](const float3& g) { return limit > 0.0f && (g.x > limit || g.y > limit || g.z > limit); },
      [&](float gapSquared) { return least.full() && gapSquared > pruneAbove; },
      [&](std::size_t first, std::size_t last) {
        std::array<float, PointOrderTree::kLongRun> squared;
        squaredDistances(sorted_, first, last, centre, squared.data());
        for (std::size_t k = 0, n = last - first; k < n; ++k) {
          if (least.full() && squared[k] > pruneAbove) continue;
          if (limit > 0.0f && outsideBox(centre, sorted_.positions[first + k], limit)) continue;
          least.offer(sorted_.places[first + k], std::sqrt(squared[k]));
          if (least.full()) pruneAbove = squaredGapAbove(least.last());
        }
      });
  const std::size_t k = out.size();
  if (least.size() > k && least[k - 1].distance == least[k].distance) return -1;
  const std::size_t kept = std::min(k, least.size());
  for (std::size_t i = 0; i < kept; ++i) out[i] = least[i];
  return static_cast<int>(kept);
}

}  // namespace sl::hair
