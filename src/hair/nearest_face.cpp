#include "hair/nearest_face.h"

#include <algorithm>
#include <cmath>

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

// The scan keeps the first face of the least distance below 1000000, that is
// the least (distance, place in the list). The grid meets the faces in
// another order, so it keeps that least pair itself, and stops only when no
// face left can come as near: it finds the same face.
int nearestFaceCentre(const FaceCentreIndex& index, const float3& p, float limit) {
  if (!index.grid_.usable() || !isFinite(p)) return nearestFaceCentre(p, index.centres_, index.faces_, limit);
  int best = -1;  // place in the list
  float bestDistance = kFarthest;
  index.grid_.forEachRing(
      p, limit, [&](float bound) { return std::max(bound, kMinDistance) > bestDistance; },
      [&](int place, const float3& c) {
        if (limit > 0.0f && outsideBox(p, c, limit)) return;
        const float d = std::max(length(c - p), kMinDistance);
        if (d < bestDistance || (d == bestDistance && best >= 0 && place < best)) {
          bestDistance = d;
          best = place;
        }
      });
  return best < 0 ? -1 : index.grid_.pointOf(best);
}

int nearestFaceCentreOrAny(const FaceCentreIndex& index, const float3& p, float limit) {
  const int found = nearestFaceCentre(index, p, limit);
  return found >= 0 || limit <= 0.0f ? found : nearestFaceCentre(index, p, 0.0f);
}

}  // namespace sl::hair
