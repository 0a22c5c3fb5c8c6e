// One row of a strip: its vertices across the hair, and the quads that join
// it to the row before, with their texture coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "hair/hair_state.h"
#include "hair/strip_kind.h"
#include "math/vector.h"

namespace sl::hair {

using Quad = std::array<std::uint32_t, 4>;

// Writes the kind's columns + 1 vertices of the row at point p: column 0 at
// p + s·h, the last at p − s·h, the inner ones on the bow that bulges along
// t × s. shift moves the whole row (the root extension).
void rowVertices(const StripKind& kind, const float3& p, const float3& s, const float3& t, float h,
                 const float3& shift, std::span<float3> out);

// The quads between the row starting at vertex prev (V prevV) and the row
// starting at cur (V curV), the closing one last, with one UV corner per
// quad corner in the same order.
void rowQuads(const StripKind& kind, std::uint32_t prev, std::uint32_t cur, float prevV, float curV,
              std::vector<Quad>& quads, UvList& uvs);

}  // namespace sl::hair
