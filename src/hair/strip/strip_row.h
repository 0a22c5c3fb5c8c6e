// The rows of a strip: each row's vertices across the hair, and the quads
// that join the rows, with their texture coordinates and their sides
// numbered as edges.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "hair/geometry/built_geometry.h"
#include "hair/geometry/uv_list.h"
#include "hair/strip/strip_kind.h"
#include "math/float3_lanes.h"
#include "math/vector.h"

namespace sl::hair {

// A row of the widest kind: five vertices.
inline constexpr std::size_t kMaxRowSize = 5;

// Writes the kind's columns + 1 vertices of the row at point p: column 0 at
// p + s·h, the last at p − s·h, the inner ones on the bow that bulges along
// t × s. shift moves the whole row (the root extension).
void rowVertices(const StripKind& kind, const float3& p, const float3& s, const float3& t, float h,
                 const float3& shift, std::span<float3> out);

// rowVertices for a kind of Columns columns, inline for the build's row loop,
// which picks the column count once per hair; out holds Columns + 1 vertices.
template <int Columns>
inline void rowVerticesOf(const StripKind& kind, const float3& p, const float3& s, const float3& t, float h,
                          const float3& shift, float3* out) {
  const float3 a = p + s * h + shift;
  const float3 b = p - s * h + shift;
  out[0] = a;
  out[Columns] = b;
  if constexpr (Columns >= 2) {
    const float3 centre = (a + b) * 0.5f;
    const float3 bowNormal = unitOrZero(cross(t, s));
    const float3 peak = centre + bowNormal * (h * kind.bow);
    if constexpr (Columns == 2) {
      out[1] = peak;
    } else if constexpr (Columns == 3) {
      const float l = kind.kind3Spread * length(a - peak);
      out[1] = peak + s * l;
      out[2] = peak - s * l;
    } else {
      const float3 up = unitOrZero(peak - centre);
      const float across = 2.0f * h;
      out[1] = peak - up * (across * kind.arcSin) + s * (across * kind.arcCos);
      out[2] = peak;
      out[3] = peak - up * (across * kind.arcSin) - s * (across * kind.arcCos);
    }
  }
}

// rowVerticesOf for four rows at once, lane l the row written from out +
// l * (Columns + 1) on: the same operations lane by lane.
template <int Columns>
inline void rowVerticesLanes(const StripKind& kind, const Float3Lanes& p, const Float3Lanes& s, const Float3Lanes& t,
                             __m128 h, const Float3Lanes& shift, float3* out) {
  constexpr std::size_t stride = Columns + 1;
  const Float3Lanes sh = s * h;
  const Float3Lanes a = p + sh + shift;
  const Float3Lanes b = p - sh + shift;
  storeLanes(a, out, stride);
  storeLanes(b, out + Columns, stride);
  if constexpr (Columns >= 2) {
    const Float3Lanes centre = (a + b) * _mm_set1_ps(0.5f);
    const Float3Lanes bowNormal = unitOrZeroLanes(crossLanes(t, s));
    const Float3Lanes peak = centre + bowNormal * _mm_mul_ps(h, _mm_set1_ps(kind.bow));
    if constexpr (Columns == 2) {
      storeLanes(peak, out + 1, stride);
    } else if constexpr (Columns == 3) {
      const __m128 l = _mm_mul_ps(_mm_set1_ps(kind.kind3Spread), _mm_sqrt_ps(lengthSquaredLanes(a - peak)));
      storeLanes(peak + s * l, out + 1, stride);
      storeLanes(peak - s * l, out + 2, stride);
    } else {
      const Float3Lanes up = unitOrZeroLanes(peak - centre);
      const __m128 across = _mm_mul_ps(_mm_set1_ps(2.0f), h);
      const Float3Lanes lowered = peak - up * _mm_mul_ps(across, _mm_set1_ps(kind.arcSin));
      const Float3Lanes aside = s * _mm_mul_ps(across, _mm_set1_ps(kind.arcCos));
      storeLanes(lowered + aside, out + 1, stride);
      storeLanes(peak, out + 2, stride);
      storeLanes(lowered - aside, out + 3, stride);
    }
  }
}

// The texture coordinates of a strip's quads, one UV corner per quad corner:
// per gap between two rows (rows holds their point indices, root first, vOf
// the V of every point) the kind's quads across, the closing one last.
void appendStripUvs(const StripKind& kind, std::span<const std::int32_t> rows, std::span<const float> vOf,
                    UvList& uvs);
// The same into out, room for four corners a quad of stripQuadCount.
void writeStripUvs(const StripKind& kind, std::span<const std::int32_t> rows, std::span<const float> vOf,
                   UvCorner* out);

// The quads of a strip of rowCount rows.
std::size_t stripQuadCount(const StripKind& kind, std::size_t rowCount);

// The number of edges appendStripQuads numbers for a strip of rowCount rows.
std::size_t stripEdgeCount(const StripKind& kind, std::size_t rowCount);

// The quads of a strip of rowCount rows of columns + 1 vertices each, one row
// after the other from vertex first on, in the order of appendStripUvs, with
// the edge numbers of their sides in corner order. Their sides take edge
// numbers in the order a walk over the quads' corners first meets them,
// which is the order deriveEdges gives, without looking a side up: per row k
// across-edges (and the closing one), per gap k + 1 along-edges.
void appendStripQuads(const StripKind& kind, std::uint32_t first, std::size_t rowCount, PolygonLists& polygons,
                      PolygonLists& cornerEdges, EdgePairs& edges);
// The same into corners and sides (four a quad of stripQuadCount) and edges
// (stripEdgeCount of them), the first numbered firstEdge: strips laid out
// apart may be written side by side.
void writeStripQuads(const StripKind& kind, std::uint32_t first, std::size_t rowCount, std::uint32_t* corners,
                     std::uint32_t* sides, std::array<std::uint32_t, 2>* edges, std::uint32_t firstEdge);

}  // namespace sl::hair
