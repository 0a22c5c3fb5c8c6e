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

}  // namespace sl::hair
