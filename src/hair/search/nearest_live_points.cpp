#include "hair/search/nearest_live_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

namespace sl::hair {
namespace {

constexpr std::size_t kRun = PointOrderTree::kLongRun;

std::vector<int> allIndices(std::size_t n) {
  std::vector<int> indices(n);
  std::iota(indices.begin(), indices.end(), 0);
  return indices;
}

}  // namespace

NearestLivePoints::NearestLivePoints(std::span<const float3> points)
    : inOrder_(points),
      inSetByIndex_(points.size(), 1),
      sorted_(sortPoints(points, allIndices(points.size()), kRun)),
      tree_(sorted_.positions, kRun) {
  if (inOrder_.usable()) {
    inSetPerRun_.assign(inOrder_.nodeCount(), 0);
    for (std::size_t j = 0; j < points.size(); ++j) {
      for (std::size_t node = inOrder_.runNode(j); node >= 1; node /= 2) ++inSetPerRun_[node];
    }
  }
  if (!tree_.usable()) return;
  const std::size_t n = sorted_.places.size();
  placeOf_.resize(n);
  inSet_.assign(n, 1);
  inSetPerBox_.assign(tree_.nodeCount(), 0);
  for (std::size_t place = 0; place < n; ++place) {
    placeOf_[static_cast<std::size_t>(sorted_.places[place])] = static_cast<std::uint32_t>(place);
    for (std::size_t node = tree_.runNode(place); node >= 1; node /= 2) ++inSetPerBox_[node];
  }
}

void NearestLivePoints::remove(int j) {
  if (j < 0 || static_cast<std::size_t>(j) >= inSetByIndex_.size() || inSetByIndex_[static_cast<std::size_t>(j)] == 0)
    return;
  inSetByIndex_[static_cast<std::size_t>(j)] = 0;
  if (!inSetPerRun_.empty()) {
    for (std::size_t node = inOrder_.runNode(static_cast<std::size_t>(j)); node >= 1; node /= 2) --inSetPerRun_[node];
  }
  if (placeOf_.empty()) return;
  const std::size_t place = placeOf_[static_cast<std::size_t>(j)];
  if (inSet_[place] == 0) return;
  inSet_[place] = 0;
  for (std::size_t node = tree_.runNode(place); node >= 1; node /= 2) --inSetPerBox_[node];
}

// Offers the points of the run [first, last) still in the set and within the
// ball to the least squares, which hold capacity of them.
void NearestLivePoints::offerRun(std::size_t first, std::size_t last, const float3& centre, float limit,
                                 std::size_t capacity) {
  std::array<float, kRun> squared;
  squaredDistances(sorted_, first, last, centre, squared.data());
  for (std::size_t k = 0, n = last - first; k < n; ++k) {
    if (inSet_[first + k] == 0) continue;
    const float s = squared[k];
    const bool full = least_.size() == capacity;
    if (full && !(s < least_.front().squared)) continue;
    // As length() computes the distance, so that the ball is the scan's.
    if (limit > 0.0f && std::sqrt(s) > limit) continue;
    if (full) {
      std::pop_heap(least_.begin(), least_.end(), lessSquare);
      least_.back() = {static_cast<std::uint32_t>(first + k), s};
    } else {
      least_.push_back({static_cast<std::uint32_t>(first + k), s});
    }
    std::push_heap(least_.begin(), least_.end(), lessSquare);
  }
}

// As in NearestPointIndex: every point outside the k + 1 least squares is at
// least as far as the last of them, and the square root never decreases, so
// when the k-th distance is strictly below the (k + 1)-th, the k least are
// the only k points the scan can keep.
int NearestLivePoints::nearestUnlessTied(const float3& centre, std::size_t near, float limit,
                                         std::span<NearPoint> out) {
  const std::size_t k = out.size();
  if (k == 0) return 0;
  if (!tree_.usable() || !isFinite(centre)) return -1;
  const std::size_t capacity = std::min(k, sorted_.places.size()) + 1;
  least_.clear();
  least_.reserve(capacity);
  const auto bound = [&]() {
    return least_.size() == capacity ? least_.front().squared : std::numeric_limits<float>::infinity();
  };
  const std::size_t from = near < placeOf_.size() ? placeOf_[near] : placeOf_.size();
  tree_.forEachRunByGapFrom(
      from, centre, [&](std::size_t node) { return inSetPerBox_[node] == 0; },
      // length(g) is at most every computed distance in the box (see gapToBox).
      [&](const float3& g) { return limit > 0.0f && length(g) > limit; },
      // And its square at most every computed square.
      [&](float gapSquared) { return gapSquared > bound(); },
      [&](std::size_t first, std::size_t last) { offerRun(first, last, centre, limit, capacity); });

  std::sort(least_.begin(), least_.end(), lessSquare);
  if (least_.size() > k && std::sqrt(least_[k - 1].squared) == std::sqrt(least_[k].squared)) return -1;
  const std::size_t kept = std::min(k, least_.size());
  for (std::size_t i = 0; i < kept; ++i) {
    out[i] = {sorted_.places[least_[i].place], std::sqrt(least_[i].squared)};
  }
  std::sort(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(kept), [](const NearPoint& a, const NearPoint& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.index < b.index);
  });
  return static_cast<int>(kept);
}

// The scan takes only points left and inside the ball, so it is the scan of
// those alone, in index order, which the index gathers without meeting any
// other; its list steps as the scan's do. Without a ball (or with positions
// the index cannot sort) the scan walks the points in their own order,
// passing over the runs of which none is left.
int NearestLivePoints::nearestByScan(const float3& centre, float limit, std::span<NearPoint> out) {
  if (!(limit > 0.0f) || !tree_.usable() || !isFinite(centre)) {
    const auto gone = [this](int j) { return inSetByIndex_[static_cast<std::size_t>(j)] == 0; };
    const auto empty = [this](std::size_t node) { return inSetPerRun_[node] == 0; };
    return nearestPoints(inOrder_, centre, gone, empty, limit, out, Reach::ball);
  }
  if (out.empty()) return 0;
  inBall_.clear();
  tree_.forEachRunByGapFrom(
      placeOf_.size(), centre, [&](std::size_t node) { return inSetPerBox_[node] == 0; },
      [&](const float3& g) { return length(g) > limit; }, [](float) { return false; },
      [&](std::size_t first, std::size_t last) {
        for (std::size_t place = first; place < last; ++place) {
          if (inSet_[place] == 0) continue;
          const float d = length(sorted_.positions[place] - centre);
          if (!(d > limit)) inBall_.push_back({sorted_.places[place], d});
        }
      });
  // The first k the scan meets fill its list, and after them only a point
  // nearer than the farthest kept changes it, which is never farther than
  // the farthest of those k: the others can be left out.
  const auto byIndex = [](const NearPoint& a, const NearPoint& b) { return a.index < b.index; };
  const auto filled = inBall_.begin() + static_cast<std::ptrdiff_t>(std::min(out.size(), inBall_.size()));
  std::nth_element(inBall_.begin(), filled, inBall_.end(), byIndex);
  float farthest = 0.0f;
  for (auto p = inBall_.begin(); p != filled; ++p) farthest = std::max(farthest, p->distance);
  const auto changing = std::partition(filled, inBall_.end(), [&](const NearPoint& p) { return p.distance < farthest; });
  inBall_.erase(changing, inBall_.end());
  std::sort(inBall_.begin(), inBall_.end(), byIndex);
  detail::KeptNearest list(out);
  for (const NearPoint& p : inBall_) list.keep(p.index, p.distance);
  return list.kept();
}

}  // namespace sl::hair
