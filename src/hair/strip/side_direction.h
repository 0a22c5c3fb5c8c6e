// The side direction across a strip at each point of its hair: from the
// scalp normal under the point crossed with the hair's tangent, with
// fallbacks for hairs that run along the normal, turns that keep neighbouring
// rows from flipping, and a random side per hair on request.
#pragma once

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
float3 hairTangent(std::span<const float3> points, int i);

// The side at point i (not the first when previous is the hair's own), given
// the side found at the point before it; gives the normalised side.
float3 sideAt(const SideInputs& in, int i, const float3& tangent, const float3& previous);

}  // namespace sl::hair
