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

bool boxCannotChange(const float3& centre, const float3& lo, const float3& hi, float limit, Reach reach,
                     const KeptNearest& list) {
  const float3 g = gapToBox(centre, lo, hi);
  // outsideBox compares |centre - p| with limit per axis, the ball the
  // computed length(p - centre); g is at most the one, length(g) the other.
  if (limit > 0.0f && reach == Reach::box && (g.x > limit || g.y > limit || g.z > limit)) return true;
  const float gap = length(g);
  if (limit > 0.0f && reach == Reach::ball && gap > limit) return true;
  return list.full() && gap >= list.farthest();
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
  explicit LeastSquares(std::size_t capacity = 0) : capacity_(std::min(capacity, kMostKept)) {}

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

namespace {

// Offers the run of sorted points [first, last) that lie inside the limit
// box to least, leaving out those above its bound, which cannot enter.
void offerRun(const SortedPoints& sorted, std::size_t first, std::size_t last, const float3& centre, float limit,
              LeastSquares& least) {
  std::array<float, PointOrderTree::kLongRun> squared;
  squaredDistances(sorted, first, last, centre, squared.data());
  float bound = least.bound();
  for (std::size_t k = 0, n = last - first; k < n; ++k) {
    if (!(squared[k] <= bound)) continue;
    if (limit > 0.0f && outsideBox(centre, sorted.positions[first + k], limit)) continue;
    least.offer(static_cast<int>(first + k), squared[k]);
    bound = least.bound();
  }
}

// The scan's k points from the k + 1 least squares, into out (k of them):
// their number, or -1 at a tie between the k-th and the (k + 1)-th.
int keptOfLeast(const SortedPoints& sorted, const LeastSquares& least, std::span<NearPoint> out) {
  std::array<NearPoint, kMostKept> found{};
  for (std::size_t i = 0; i < least.size(); ++i) {
    found[i] = {sorted.places[static_cast<std::size_t>(least[i].index)], std::sqrt(least[i].squared)};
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

}  // namespace

int NearestPointIndex::nearestUnlessTied(const float3& centre, float limit, std::span<NearPoint> out,
                                         std::size_t& start) const {
  if (out.empty()) return 0;
  if (!tree_.usable() || !isFinite(centre) || out.size() >= kMostKept) return -1;
  LeastSquares least(out.size() + 1);
  tree_.forEachRunByGapFrom(
      start, centre,
      [&](const float3& g) { return limit > 0.0f && (g.x > limit || g.y > limit || g.z > limit); },
      // A box's squared gap is at most every computed square in it (see gapToBox).
      [&](float gapSquared) { return gapSquared > least.bound(); },
      [&](std::size_t first, std::size_t last) { offerRun(sorted_, first, last, centre, limit, least); });
  if (least.size() > 0) start = static_cast<std::size_t>(least[0].index);
  return keptOfLeast(sorted_, least, out);
}

// Each centre keeps its own least squares, as its own search would, and a
// lane passes over a box where its own search would. Each lane first takes
// the run of its start (the point nearest the centre its lane searched
// before, close by when neighbours come in turn), which gives it a bound
// before the walk; the walk then leaves that run out for the lane, so that
// no point is offered twice.
void NearestPointIndex::nearestSideBySide(std::span<const float3> centres, float limit, std::size_t k,
                                          std::span<NearPoint> out, std::span<int> kept,
                                          std::span<std::size_t> starts) const {
  constexpr std::size_t kLanes = PointOrderTree::kLanes;
  constexpr std::size_t kRun = PointOrderTree::kLongRun;
  const std::size_t n = std::min(centres.size(), kLanes);
  const std::size_t points = sorted_.places.size();
  std::array<LeastSquares, kLanes> least;
  least.fill(LeastSquares(k + 1));
  std::array<std::size_t, kLanes> taken;
  // Lanes past n search nothing; a lane whose list is not full yet has no
  // bound (infinity) and passes over only what lies outside the limit box.
  PointOrderTree::Lanes bounds;
  bounds.fill(-1.0f);
  for (std::size_t i = 0; i < n; ++i) {
    taken[i] = starts[i] < points ? starts[i] / kRun * kRun : points;
    if (taken[i] < points) offerRun(sorted_, taken[i], std::min(taken[i] + kRun, points), centres[i], limit, least[i]);
    bounds[i] = least[i].bound();
  }
  constexpr float kAway = std::numeric_limits<float>::infinity();
  tree_.forEachRunForLanes(centres.first(n), limit, bounds,
                           [&](std::size_t first, std::size_t last, const PointOrderTree::Lanes& gaps) {
                             for (std::size_t i = 0; i < n; ++i) {
                               if (!(gaps[i] < kAway && gaps[i] <= bounds[i]) || first == taken[i]) continue;
                               offerRun(sorted_, first, last, centres[i], limit, least[i]);
                               bounds[i] = least[i].bound();
                             }
                           });
  for (std::size_t i = 0; i < n; ++i) {
    kept[i] = keptOfLeast(sorted_, least[i], out.subspan(i * k, k));
    if (least[i].size() > 0) starts[i] = static_cast<std::size_t>(least[i][0].index);
  }
}

void NearestPointIndex::nearestUnlessTied(std::span<const float3> centres, float limit, std::size_t k,
                                          std::span<NearPoint> out, std::span<int> kept) const {
  constexpr std::size_t kLanes = PointOrderTree::kLanes;
  const std::size_t n = std::min({centres.size(), kept.size(), k == 0 ? centres.size() : out.size() / k});
  if (k == 0 || k >= kMostKept || !tree_.usable()) {
    std::fill(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(n), k == 0 ? 0 : -1);
    return;
  }
  // Each lane starts from where the lane's search before it ended.
  std::array<std::size_t, kLanes> starts;
  starts.fill(sorted_.places.size());
  for (std::size_t first = 0; first < n; first += kLanes) {
    const std::size_t count = std::min(kLanes, n - first);
    const std::span<const float3> group = centres.subspan(first, count);
    if (std::all_of(group.begin(), group.end(), isFinite)) {
      nearestSideBySide(group, limit, k, out.subspan(first * k, count * k), kept.subspan(first, count), starts);
      continue;
    }
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t start = sorted_.places.size();
      kept[first + i] = nearestUnlessTied(group[i], limit, out.subspan((first + i) * k, k), start);
    }
  }
}

}  // namespace sl::hair
