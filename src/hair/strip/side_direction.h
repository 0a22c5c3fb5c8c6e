// The side direction across a strip at each point of its hair: from the
// scalp normal under the point crossed with the hair's tangent, with
// fallbacks for hairs that run along the normal, turns that keep neighbouring
// rows from flipping, and a random side per hair on request.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "host/mesh_view.h"
#include "math/vector.h"

namespace sl::hair {

// What the side search of one hair reads.
struct SideInputs {
  std::span<const float3> points;      // the hair's resampled points
  std::span<const float3> normals;     // one scalp normal per point, or empty
  std::span<const int> candidates;     // the hair's candidate scalp faces
  host::Ref<host::Object> scalp;       // its matrix and shape key place the candidate faces
  host::MeshView scalpMesh;            // the scalp's walkable mesh, checked once per build
  bool smooth = false;                 // "bp平滑Λ"
  std::span<const float3> faceNormals;  // the scalp's face normals: the first stands in for empty normals
};

// The draws of the random sides: a seed the caller fixes (the exports take
// the tick count) and a counter that every draw moves on, so that the hairs
// drawn from one seed differ. The same seed and counter give the same draws.
struct SideDraws {
  std::uint64_t seed = 0;
  std::uint64_t counter = 0;
};

// A unit vector across d0 in a random direction: its components before the
// cross product are each one of −1, −0.8, …, 1. Successive calls differ.
float3 randomSide(const float3& d0, SideDraws& draws);

// Tangent at point i: forward at the root, central inside, backward at the tip.
inline float3 hairTangent(std::span<const float3> p, int i) {
  const int n = static_cast<int>(p.size());
  if (n < 2) return {0, 0, 0};
  const auto at = [&](int k) { return p[static_cast<std::size_t>(k)]; };
  if (i == 0) return at(1) - at(0);
  if (i == n - 1) return at(i) - at(i - 1);
  return at(i + 1) - at(i - 1);
}

// The rare paths of sideAt, kept out of the row loop: the side from a nearby
// candidate face when the scalp normal gives none, and a side that turns too
// far from the one before it (or repeats it).
float3 sideFromCandidateFace(const SideInputs& in, int i);
float3 continuousUnitSide(float3 s, const float3& previous, bool smooth);

// Above this cosine the angle between two rows' sides lies far below π/4:
// acos(0.75) ≈ 0.7227 against π/4 ≈ 0.7854, a gap of about a million units
// in the last place of either, so every acos gives an angle that keeps the
// side, and none is taken.
inline constexpr float kCosineWellBelowQuarterPi = 0.75f;

// The side at point i (not the first when previous is the hair's own), given
// the side found at the point before it; gives the normalised side. Inline,
// as the strip build calls it for every row: the usual side, one that keeps
// its direction, is the unit side found on the way.
inline float3 sideAt(const SideInputs& in, int i, const float3& tangent, const float3& previous) {
  const int last = static_cast<int>(in.points.size()) - 1;
  float3 s = previous;
  if (i != last) {
    const std::span<const float3> normals = in.normals;
    const float3 normal = normals.empty() ? (in.faceNormals.empty() ? float3{0, 0, 0} : in.faceNormals[0])
                          : static_cast<std::size_t>(i) < normals.size() ? normals[static_cast<std::size_t>(i)]
                                                                         : float3{0, 0, 0};
    if (!isDegenerate(normal) && !isDegenerate(tangent)) s = cross(normal, tangent);
  }
  if (isDegenerate(s)) s = sideFromCandidateFace(in, i);
  if (i != 0 && i != last && !isDegenerate(previous)) {
    if (!(s == previous)) {
      const float3 unit = unitOrZero(s);
      if (std::clamp(dot(unitOrZero(previous), unit), -1.0f, 1.0f) > kCosineWellBelowQuarterPi) return unit;
    }
    return continuousUnitSide(s, previous, in.smooth);
  }
  return unitOrZero(s);
}

}  // namespace sl::hair
