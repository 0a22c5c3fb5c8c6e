#include "hair/search/nearest_face.h"

#include <algorithm>

namespace sl::hair {
namespace {

constexpr float kMinDistance = 1e-5f;
constexpr float kFarthest = 1000000.0f;


}  // namespace

int nearestFaceCentre(const float3& p, std::span<const float3> centres, std::span<const int> faces, float limit) {
  int best = -1;
  float bestDistance = kFarthest;
  for (int f : faces) {
    if (f < 0 || static_cast<std::size_t>(f) >= centres.size()) continue;
    const float3& c = centres[static_cast<std::size_t>(f)];
    if (limit > 0.0f && outsideBox(p, c, limit)) continue;
    const float d = std::max(length(c - p), kMinDistance);
    if (d < bestDistance) {
      bestDistance = d;
      best = f;
    }
  }
  return best;
}

int nearestFaceCentreOrAny(const float3& p, std::span<const float3> centres, std::span<const int> faces, float limit) {
  const int found = nearestFaceCentre(p, centres, faces, limit);
  return found >= 0 || limit <= 0.0f ? found : nearestFaceCentre(p, centres, faces, 0.0f);
}

FaceCentreIndex::Sorted FaceCentreIndex::sortedFaces(std::span<const float3> centres, std::span<const int> faces) {
  Sorted listed;
  for (std::size_t place = 0; place < faces.size(); ++place) {
    const int f = faces[place];
    if (f < 0 || static_cast<std::size_t>(f) >= centres.size()) continue;
    listed.places.push_back(static_cast<int>(place));
    listed.centres.push_back(centres[static_cast<std::size_t>(f)]);
  }
  // A centre that is not finite leaves the tree unusable, and the search linear.
  if (!std::all_of(listed.centres.begin(), listed.centres.end(), isFinite)) return listed;
  Sorted sorted;
  for (int i : spatialOrder(listed.centres)) {
    sorted.places.push_back(listed.places[static_cast<std::size_t>(i)]);
    sorted.centres.push_back(listed.centres[static_cast<std::size_t>(i)]);
  }
  return sorted;
}

FaceCentreIndex::FaceCentreIndex(std::span<const float3> centres, std::span<const int> faces)
    : centres_(centres), faces_(faces), sorted_(sortedFaces(centres, faces)), tree_(sorted_.centres) {}

// The scan keeps the first face of the least distance below 1000000, that is
// the least (distance, place in the list). The tree meets the faces in
// another order, so the search keeps that least pair itself, and passes over
// a box only when no centre in it can come as near (its gap bounds their
// distances from below) or lies inside the limit box: it finds the same face.
int nearestFaceCentre(const FaceCentreIndex& index, const float3& p, float limit) {
  if (!index.tree_.usable() || !isFinite(p)) return nearestFaceCentre(p, index.centres_, index.faces_, limit);
  int best = -1;  // place in the list
  float bestDistance = kFarthest;
  const auto consider = [&](std::size_t j) {
    const float3& c = index.sorted_.centres[j];
    if (limit > 0.0f && outsideBox(p, c, limit)) return;
    const float d = std::max(length(c - p), kMinDistance);
    const int place = index.sorted_.places[j];
    if (d < bestDistance || (d == bestDistance && best >= 0 && place < best)) {
      bestDistance = d;
      best = place;
    }
  };
  index.tree_.forEachRunNearFirst(
      p,
      [&](const float3& lo, const float3& hi) {
        const float3 g = gapToBox(p, lo, hi);
        if (limit > 0.0f && (g.x > limit || g.y > limit || g.z > limit)) return true;
        return std::max(length(g), kMinDistance) > bestDistance;
      },
      [&](std::size_t first, std::size_t last) {
        for (std::size_t j = first; j < last; ++j) consider(j);
      });
  return best < 0 ? -1 : index.faces_[static_cast<std::size_t>(best)];
}

int nearestFaceCentreOrAny(const FaceCentreIndex& index, const float3& p, float limit) {
  const int found = nearestFaceCentre(index, p, limit);
  return found >= 0 || limit <= 0.0f ? found : nearestFaceCentre(index, p, 0.0f);
}

}  // namespace sl::hair
