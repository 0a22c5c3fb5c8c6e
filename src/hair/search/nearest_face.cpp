#include "hair/search/nearest_face.h"

#include <algorithm>
#include <array>
#include <cmath>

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

FaceCentreIndex::FaceCentreIndex(std::span<const float3> centres, std::span<const int> faces)
    : centres_(centres),
      faces_(faces),
      sorted_(sortPoints(centres, faces, PointOrderTree::kLongRun)),
      tree_(sorted_.positions, PointOrderTree::kLongRun) {}

// The scan keeps the first face of the least distance below 1000000, that is
// the least (distance, place in the list). The tree meets the faces in
// another order, so the search keeps that least pair itself, starting from
// the seed face when it qualifies as the scan would count it, and passes over
// a box only when no centre in it can come as near (its gap bounds their
// distances from below) or lies inside the limit box: it finds the same face.
int FaceCentreIndex::nearestPlace(const float3& p, float limit, int seedPlace) const {
  int best = -1;  // place in the list
  float bestDistance = kFarthest;
  float pruneAbove = squaredGapAbove(bestDistance);
  const auto keep = [&](int place, float d) {
    if (d < bestDistance || (d == bestDistance && best >= 0 && place < best)) {
      bestDistance = d;
      best = place;
      pruneAbove = squaredGapAbove(bestDistance);
    }
  };
  if (seedPlace >= 0 && static_cast<std::size_t>(seedPlace) < faces_.size()) {
    const int f = faces_[static_cast<std::size_t>(seedPlace)];
    if (f >= 0 && static_cast<std::size_t>(f) < centres_.size()) {
      const float3& c = centres_[static_cast<std::size_t>(f)];
      if (!(limit > 0.0f && outsideBox(p, c, limit))) keep(seedPlace, std::max(length(c - p), kMinDistance));
    }
  }
  tree_.forEachRunByGap(
      p,
      [&](const float3& g) { return limit > 0.0f && (g.x > limit || g.y > limit || g.z > limit); },
      [&](float gapSquared) { return gapSquared > pruneAbove; },
      [&](std::size_t first, std::size_t last) {
        // The squared distances of the whole run first, as lengthSquared(c - p)
        // computes them, in a loop the compiler runs several lanes wide.
        std::array<float, PointOrderTree::kLongRun> squared;
        squaredDistances(sorted_, first, last, p, squared.data());
        for (std::size_t k = 0, n = last - first; k < n; ++k) {
          // Farther than the best for certain: it can neither replace nor tie.
          if (squared[k] > pruneAbove) continue;
          if (limit > 0.0f && outsideBox(p, sorted_.positions[first + k], limit)) continue;
          keep(sorted_.places[first + k], std::max(std::sqrt(squared[k]), kMinDistance));
        }
      });
  return best;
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

int nearestFaceCentreOrAny(const FaceCentreIndex& index, const float3& p, float limit) {
  const int found = nearestFaceCentre(index, p, limit);
  return found >= 0 || limit <= 0.0f ? found : nearestFaceCentre(index, p, 0.0f);
}

}  // namespace sl::hair
