// The side direction across a strip at each point of its hair: from the
// scalp normal under the point crossed with the hair's tangent, with
// fallbacks for hairs that run along the normal, turns that keep neighbouring
// rows from flipping, and a random side per hair on request.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "hair/scalp/scalp_mesh.h"
#include "math/vector.h"

namespace sl::hair {

// What the side search of one hair reads.
struct SideInputs {
  std::span<const float3> points;      // the hair's resampled points
  std::span<const float3> normals;     // one scalp normal per point, or empty
  std::span<const int> candidates;     // the hair's candidate scalp faces
  const ScalpSource* scalp = nullptr;  // its matrix and shape key place the candidate faces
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

// The side at point i (not the first when previous is the hair's own), given
// the side found at the point before it; gives the normalised side.
float3 sideAt(const SideInputs& in, int i, const float3& tangent, const float3& previous);

// What sidesAlong works in, kept from hair to hair so that its room is
// allocated once per build.
struct SideScratch {
  std::vector<float3> crossed;  // per row: scalp normal × tangent
  std::vector<float3> unit;     // its unit vector, and that one's again
  std::vector<float3> unitAgain;
  std::vector<std::uint8_t> usual;  // whether the row may take the usual side
};

// The sides of a hair's rows, rows holding their point indices in order:
// out[k] is sideAt at point rows[k] with the hair tangent there, given
// out[k − 1] (previous for the first row). The usual side, the unit scalp
// normal × tangent within 45° of the side before, comes from one pass over
// the rows that does not wait for the row before; every other row asks
// sideAt.
void sidesAlong(const SideInputs& in, std::span<const std::int32_t> rows, float3 previous, SideScratch& scratch,
                std::span<float3> out);

}  // namespace sl::hair
