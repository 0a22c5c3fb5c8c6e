// One row of a strip: its vertices across the hair, and the quads that join
// it to the row before, with their texture coordinates and their sides
// numbered as edges.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "hair/geometry/built_geometry.h"
#include "hair/geometry/uv_list.h"
#include "hair/strip/strip_kind.h"
#include "math/vector.h"

namespace sl::hair {

// A row of the widest kind: five vertices.
inline constexpr std::size_t kMaxRowSize = 5;

// Writes the kind's columns + 1 vertices of the row at point p: column 0 at
// p + s·h, the last at p − s·h, the inner ones on the bow that bulges along
// t × s. shift moves the whole row (the root extension).
void rowVertices(const StripKind& kind, const float3& p, const float3& s, const float3& t, float h,
                 const float3& shift, std::span<float3> out);

// Where the quads of a build go. Without polygons the build keeps the
// polygons, corner edges and edges it had, and only the UVs are written.
struct QuadSink {
  PolygonLists* polygons = nullptr;
  PolygonLists* cornerEdges = nullptr;
  EdgePairs* edges = nullptr;
  UvList* uvs = nullptr;
};

// The edge numbers of a strip's last row across the strip: column j to
// j + 1, then the closing one from the last column back to column 0. None
// before the strip's first quads.
struct RowEdges {
  std::array<std::uint32_t, kMaxRowSize> across{};
  bool numbered = false;
};

// The quads between the row starting at vertex prev (V prevV) and the row
// starting at cur (V curV), the closing one last, with one UV corner per
// quad corner in the same order. Their sides take edge numbers in the order
// a walk over the quads' corners first meets them, which is the order
// deriveEdges gives, without looking a side up: per row k across-edges
// (and the closing one), per gap k + 1 along-edges.
void rowQuads(const StripKind& kind, std::uint32_t prev, std::uint32_t cur, float prevV, float curV,
              RowEdges& rowEdges, const QuadSink& out);

}  // namespace sl::hair
