#include "hair/search/nearest_face.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace sl::hair {
namespace {

constexpr float kMinDistance = 1e-5f;
constexpr float kFarthest = 1000000.0f;

}  // namespace

// A centre whose squared distance lies above the bound for the best is
// farther for certain and needs no root taken.
int nearestFaceCentre(const float3& p, std::span<const float3> centres, std::span<const int> faces, float limit) {
  int best = -1;
  float bestDistance = kFarthest;
  float pruneAbove = squaredGapAbove(bestDistance);
  for (int f : faces) {
    if (f < 0 || static_cast<std::size_t>(f) >= centres.size()) continue;
    const float3& c = centres[static_cast<std::size_t>(f)];
    if (limit > 0.0f && outsideBox(p, c, limit)) continue;
    const float squared = lengthSquared(c - p);
    if (squared > pruneAbove) continue;
    const float d = std::max(std::sqrt(squared), kMinDistance);
    if (d < bestDistance) {
      bestDistance = d;
      best = f;
      pruneAbove = squaredGapAbove(bestDistance);
    }
  }
  return best;
}

int nearestFaceCentreOrAny(const float3& p, std::span<const float3> centres, std::span<const int> faces, float limit) {
  const int found = nearestFaceCentre(p, centres, faces, limit);
  return found >= 0 || limit <= 0.0f ? found : nearestFaceCentre(p, centres, faces, 0.0f);
}

void gatherCentres(std::span<const float3> centres, std::span<const int> faces, GatheredCentres& gathered) {
  constexpr std::size_t kStretch = GatheredCentres::kStretch;
  constexpr float kAway = std::numeric_limits<float>::infinity();
  gathered.faces.clear();
  for (int f : faces) {
    if (f >= 0 && static_cast<std::size_t>(f) < centres.size()) gathered.faces.push_back(f);
  }
  const std::size_t n = gathered.faces.size();
  const std::size_t padded = (n + kStretch - 1) / kStretch * kStretch;
  gathered.xs.resize(padded);
  gathered.ys.resize(padded);
  gathered.zs.resize(padded);
  for (std::size_t k = 0; k < n; ++k) {
    const float3& c = centres[static_cast<std::size_t>(gathered.faces[k])];
    gathered.xs[k] = c.x;
    gathered.ys[k] = c.y;
    gathered.zs[k] = c.z;
  }
  std::fill(gathered.xs.begin() + static_cast<std::ptrdiff_t>(n), gathered.xs.end(), kAway);
  std::fill(gathered.ys.begin() + static_cast<std::ptrdiff_t>(n), gathered.ys.end(), kAway);
  std::fill(gathered.zs.begin() + static_cast<std::ptrdiff_t>(n), gathered.zs.end(), kAway);
}

namespace {

// The first of n squared distances (a whole number of quads) that equals
// value, or n.
std::size_t firstEqual(const float* squared, std::size_t n, float value) {
  const Quad wanted = splat(value);
  for (std::size_t at = 0; at < n; at += 4) {
    const QuadMask equal = quadAt(squared + at) == wanted;
    if ((equal[0] | equal[1] | equal[2] | equal[3]) == 0) continue;
    for (std::size_t lane = 0; lane < 4; ++lane) {
      if (equal[lane] != 0) return at + lane;
    }
  }
  return n;
}

// nearestFaceCentre over the gathered list, with the limit box (kBoxed) or
// without a limit, where every squared distance counts (as below).
template <bool kBoxed>
int nearestInGathered(GatheredCentres& gathered, const float3& p, float limit) {
  constexpr float kAway = std::numeric_limits<float>::infinity();
  const std::size_t quads = gathered.xs.size() / 4;
  const Quad away = splat(kAway);
  const Quad reach = splat(limit);
  std::vector<float>& squared = gathered.squared;
  squared.resize(gathered.xs.size());
  Quad least = away;
  for (std::size_t q = 0; q < quads; ++q) {
    const Quad dx = quadAt(gathered.xs.data() + 4 * q) - p.x;
    const Quad dy = quadAt(gathered.ys.data() + 4 * q) - p.y;
    const Quad dz = quadAt(gathered.zs.data() + 4 * q) - p.z;
    Quad counted = dx * dx + dy * dy + dz * dz;
    if constexpr (kBoxed) {
      const Quad farthestAxis = larger(larger(magnitude(dx), magnitude(dy)), magnitude(dz));
      counted = farthestAxis > reach ? away : counted;
    }
    std::memcpy(squared.data() + 4 * q, &counted, sizeof counted);
    least = counted < least ? counted : least;
  }
  const float leastSquared = leastLane(least);
  if (!(leastSquared < kAway)) return -1;
  const float bestDistance = std::max(std::sqrt(leastSquared), kMinDistance);
  if (!(bestDistance < kFarthest)) return -1;
  const float tieAbove = squaredGapAbove(bestDistance);
  const Quad tieAboveQuad = splat(tieAbove);
  QuadMask nearCount = {0, 0, 0, 0};
  for (std::size_t q = 0; q < quads; ++q) nearCount -= quadAt(squared.data() + 4 * q) <= tieAboveQuad;
  if (nearCount[0] + nearCount[1] + nearCount[2] + nearCount[3] == 1)
    return gathered.faces[firstEqual(squared.data(), squared.size(), leastSquared)];
  for (std::size_t k = 0, n = gathered.faces.size(); k < n; ++k) {
    if (squared[k] <= tieAbove && std::max(std::sqrt(squared[k]), kMinDistance) == bestDistance)
      return gathered.faces[k];
  }
  return -1;
}

}  // namespace

// Distances are compared as the scan compares them, max(sqrt(squared),
// 1e-5): the least squared distance gives the least distance d, and the
// first face of that distance is the scan's answer. The squared distances
// are computed four centres at a time, infinity for a centre outside the
// limit box (|p - c| on an axis, as outsideBox computes it; without a limit
// no axis is compared). NaN never
// becomes the least, and a least at 1000000 or farther means no face the
// scan counts; a face that ties a nearer least is nearer too. Usually a single
// face comes near enough to round to d, the one at the least squared
// distance; otherwise the kept squares are searched again for the first face
// of distance d.
int nearestFaceCentre(GatheredCentres& gathered, const float3& p, float limit) {
  return limit > 0.0f ? nearestInGathered<true>(gathered, p, limit) : nearestInGathered<false>(gathered, p, limit);
}

int nearestFaceCentreOrAny(GatheredCentres& gathered, const float3& p, float limit) {
  const int found = nearestFaceCentre(gathered, p, limit);
  return found >= 0 || limit <= 0.0f ? found : nearestFaceCentre(gathered, p, 0.0f);
}

FaceCentreIndex::FaceCentreIndex(std::span<const float3> centres, std::span<const int> faces,
                                 runtime::WorkerPool* pool)
    : centres_(centres),
      faces_(faces),
      sorted_(sortPoints(centres, faces, PointOrderTree::kLongRun, pool)),
      tree_(sorted_.positions, PointOrderTree::kLongRun),
      sortedAt_(faces.size(), -1) {
  for (std::size_t i = 0; i < sorted_.places.size(); ++i) sortedAt_[static_cast<std::size_t>(sorted_.places[i])] = static_cast<int>(i);
}

// The least (distance, place in the list) among the faces met so far, as the
// scan keeps the first face of the least distance below 1000000; centres
// whose squared distance lies above pruneAbove can neither replace nor tie it.
struct NearestSoFar {
  int place = -1;
  float distance = kFarthest;
  float pruneAbove = squaredGapAbove(kFarthest);

  void keep(int at, float d) {
    if (d < distance || (d == distance && place >= 0 && at < place)) {
      distance = d;
      place = at;
      pruneAbove = squaredGapAbove(d);
    }
  }
};

namespace {

// Keeps the run of sorted centres [first, last) in nearest, as keeping each
// of its centres inside the limit box would: the run's least (distance,
// place). Its squared distances and the limit box (with kBoxed alone) are
// computed four centres at a time, each as lengthSquared(c - p) and
// outsideBox compute them (the padding at infinity never counts); usually a
// single centre comes near the least squared distance, and that one is the
// run's answer.
template <bool kBoxed>
void keepNearestInRunOf(const SortedPoints& sorted, std::size_t first, std::size_t last, const float3& p, float limit,
                        NearestSoFar& nearest) {
  constexpr std::size_t kQuads = PointOrderTree::kLongRun / 4;
  constexpr float kAway = std::numeric_limits<float>::infinity();
  const Quad away = splat(kAway);
  const Quad reach = splat(limit);
  std::array<Quad, kQuads> counted;
  Quad least = away;
  for (std::size_t q = 0; q < kQuads; ++q) {
    const std::size_t at = first + 4 * q;
    const Quad dx = quadAt(sorted.xs.data() + at) - p.x;
    const Quad dy = quadAt(sorted.ys.data() + at) - p.y;
    const Quad dz = quadAt(sorted.zs.data() + at) - p.z;
    const Quad squared = dx * dx + dy * dy + dz * dz;
    if constexpr (kBoxed) {
      const Quad farthestAxis = larger(larger(magnitude(dx), magnitude(dy)), magnitude(dz));
      counted[q] = farthestAxis > reach ? away : squared;
    } else {
      counted[q] = squared;
    }
    least = counted[q] < least ? counted[q] : least;
  }
  const float leastSquared = leastLane(least);
  if (!(leastSquared <= nearest.pruneAbove)) return;
  const float d = std::max(std::sqrt(leastSquared), kMinDistance);
  // Centres whose distance may round to d: usually the one at the least
  // squared distance alone, whose distance is d.
  const Quad tieAbove = splat(squaredGapAbove(d));
  QuadMask nearCount = {0, 0, 0, 0};
  for (const Quad& c : counted) nearCount -= c <= tieAbove;
  const auto countedAt = [&](std::size_t k) { return counted[k / 4][k % 4]; };
  if (nearCount[0] + nearCount[1] + nearCount[2] + nearCount[3] == 1) {
    float squares[4 * kQuads];
    std::memcpy(squares, counted.data(), sizeof squares);
    nearest.keep(sorted.places[first + firstEqual(squares, 4 * kQuads, leastSquared)], d);
    return;
  }
  for (std::size_t k = 0, n = last - first; k < n; ++k) {
    const float squared = countedAt(k);
    if (squared <= tieAbove[0]) nearest.keep(sorted.places[first + k], std::max(std::sqrt(squared), kMinDistance));
  }
}

// Without a limit (at or below 0) every squared distance counts.
void keepNearestInRun(const SortedPoints& sorted, std::size_t first, std::size_t last, const float3& p, float limit,
                      NearestSoFar& nearest) {
  if (limit > 0.0f) {
    keepNearestInRunOf<true>(sorted, first, last, p, limit, nearest);
  } else {
    keepNearestInRunOf<false>(sorted, first, last, p, limit, nearest);
  }
}

}  // namespace

// The scan keeps the least (distance, place in the list). The tree meets the
// faces in another order, so the search keeps that least pair itself,
// starting from the seed face when it qualifies as the scan would count it,
// and passes over a box only when no centre in it can come as near (its gap
// bounds their distances from below) or lies inside the limit box: it finds
// the same face.
std::size_t FaceCentreIndex::seed(const float3& p, float limit, int seedPlace, NearestSoFar& nearest) const {
  if (seedPlace < 0 || static_cast<std::size_t>(seedPlace) >= faces_.size()) return sorted_.places.size();
  const int f = faces_[static_cast<std::size_t>(seedPlace)];
  if (f < 0 || static_cast<std::size_t>(f) >= centres_.size()) return sorted_.places.size();
  const float3& c = centres_[static_cast<std::size_t>(f)];
  if (!(limit > 0.0f && outsideBox(p, c, limit))) nearest.keep(seedPlace, std::max(length(c - p), kMinDistance));
  return static_cast<std::size_t>(sortedAt_[static_cast<std::size_t>(seedPlace)]);
}

int FaceCentreIndex::nearestPlace(const float3& p, float limit, int seedPlace) const {
  NearestSoFar nearest;
  // The walk starts from the seed's run, or from the top without a seed.
  const std::size_t from = seed(p, limit, seedPlace, nearest);
  tree_.forEachRunByGapFrom(
      from, p,
      [&](const float3& g) { return limit > 0.0f && (g.x > limit || g.y > limit || g.z > limit); },
      [&](float gapSquared) { return gapSquared > nearest.pruneAbove; },
      [&](std::size_t first, std::size_t last) { keepNearestInRun(sorted_, first, last, p, limit, nearest); });
  return nearest.place;
}

int nearestFaceCentre(const FaceCentreIndex& index, const float3& p, float limit) {
  if (!index.tree_.usable() || !isFinite(p)) return nearestFaceCentre(p, index.centres_, index.faces_, limit);
  const int place = index.nearestPlace(p, limit, -1);
  return place < 0 ? -1 : index.faces_[static_cast<std::size_t>(place)];
}

FoundFace nearestFaceFrom(const FaceCentreIndex& index, const float3& p, float limit, int seedPlace) {
  if (!index.tree_.usable() || !isFinite(p))
    return {-1, nearestFaceCentreOrAny(p, index.centres_, index.faces_, limit)};
  int place = index.nearestPlace(p, limit, seedPlace);
  if (place < 0 && limit > 0.0f) place = index.nearestPlace(p, 0.0f, seedPlace);
  return {place, place < 0 ? -1 : index.faces_[static_cast<std::size_t>(place)]};
}

// Each point keeps its own least pair, as nearestPlace would; the walk
// passes over a box for a point when that point's own search would.
void FaceCentreIndex::nearestFacesSideBySide(std::span<const float3> points, float limit,
                                             std::span<const int> seedPlaces, std::span<FoundFace> found) const {
  const std::size_t n = std::min(points.size(), kLanes);
  if (!tree_.usable() || !std::all_of(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n), isFinite)) {
    for (std::size_t k = 0; k < n; ++k) found[k] = nearestFaceFrom(*this, points[k], limit, seedPlaces[k]);
    return;
  }
  std::array<NearestSoFar, kLanes> nearest;
  // Lanes past n search nothing.
  PointOrderTree::LanesOf<kLanes> bounds;
  bounds.fill(-1.0f);
  for (std::size_t k = 0; k < n; ++k) {
    seed(points[k], limit, seedPlaces[k], nearest[k]);
    bounds[k] = nearest[k].pruneAbove;
  }
  tree_.forEachRunForLanes(points.first(n), limit, bounds,
                           [&](std::size_t first, std::size_t last, const PointOrderTree::LanesOf<kLanes>& gaps) {
                             for (std::size_t k = 0; k < n; ++k) {
                               if (!(gaps[k] <= bounds[k])) continue;
                               keepNearestInRun(sorted_, first, last, points[k], limit, nearest[k]);
                               bounds[k] = nearest[k].pruneAbove;
                             }
                           });
  for (std::size_t k = 0; k < n; ++k) {
    int place = nearest[k].place;
    if (place < 0 && limit > 0.0f) place = nearestPlace(points[k], 0.0f, seedPlaces[k]);
    found[k] = {place, place < 0 ? -1 : faces_[static_cast<std::size_t>(place)]};
  }
}

void nearestFacesFrom(const FaceCentreIndex& index, std::span<const float3> points, float limit,
                      std::span<const int> seedPlaces, std::span<FoundFace> found) {
  constexpr std::size_t kLanes = FaceCentreIndex::kLanes;
  const std::size_t n = std::min({points.size(), seedPlaces.size(), found.size()});
  for (std::size_t first = 0; first < n; first += kLanes) {
    const std::size_t count = std::min(kLanes, n - first);
    index.nearestFacesSideBySide(points.subspan(first, count), limit, seedPlaces.subspan(first, count),
                                 found.subspan(first, count));
  }
}

int nearestFaceCentreOrAny(const FaceCentreIndex& index, const float3& p, float limit) {
  const int found = nearestFaceCentre(index, p, limit);
  return found >= 0 || limit <= 0.0f ? found : nearestFaceCentre(index, p, 0.0f);
}

}  // namespace sl::hair
