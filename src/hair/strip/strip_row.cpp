#include "hair/strip/strip_row.h"

#include <algorithm>
#include <array>

namespace sl::hair {

void rowVertices(const StripKind& kind, const float3& p, const float3& s, const float3& t, float h,
                 const float3& shift, std::span<float3> out) {
  switch (kind.columns) {
    case 1:
      return rowVerticesOf<1>(kind, p, s, t, h, shift, out.data());
    case 2:
      return rowVerticesOf<2>(kind, p, s, t, h, shift, out.data());
    case 3:
      return rowVerticesOf<3>(kind, p, s, t, h, shift, out.data());
    case 4:
      return rowVerticesOf<4>(kind, p, s, t, h, shift, out.data());
    default:
      // Wider rows than four columns: only their outer vertices.
      out[0] = p + s * h + shift;
      out[static_cast<std::size_t>(kind.columns)] = p - s * h + shift;
      return;
  }
}

namespace {

// Quads across one gap between two rows: k, and the closing one.
std::size_t quadsPerGap(const StripKind& kind) { return static_cast<std::size_t>(kind.polygonsPerRow); }

std::size_t gapsOf(std::size_t rowCount) { return rowCount < 2 ? 0 : rowCount - 1; }

}  // namespace

std::size_t stripQuadCount(const StripKind& kind, std::size_t rowCount) {
  return gapsOf(rowCount) * quadsPerGap(kind);
}

void writeStripUvs(const StripKind& kind, std::span<const std::int32_t> rows, std::span<const float> vOf,
                   UvCorner* out) {
  const std::size_t gaps = gapsOf(rows.size());
  const auto k = static_cast<std::size_t>(kind.columns);
  std::size_t c = 0;
  const auto add = [&](std::size_t j, std::size_t next, float prevV, float curV) {
    const float u0 = kind.u[j];
    const float u1 = kind.u[next];
    out[c] = UvCorner{u0, prevV, 0};
    out[c + 1] = UvCorner{u1, prevV, 0};
    out[c + 2] = UvCorner{u1, curV, 0};
    out[c + 3] = UvCorner{u0, curV, 0};
    c += 4;
  };
  for (std::size_t g = 0; g < gaps; ++g) {
    const float prevV = vOf[static_cast<std::size_t>(rows[g])];
    const float curV = vOf[static_cast<std::size_t>(rows[g + 1])];
    for (std::size_t j = 0; j < k; ++j) add(j, j + 1, prevV, curV);
    if (kind.closed) add(k, 0, prevV, curV);
  }
}

void appendStripUvs(const StripKind& kind, std::span<const std::int32_t> rows, std::span<const float> vOf,
                    UvList& uvs) {
  const std::size_t quads = stripQuadCount(kind, rows.size());
  if (quads == 0) return;
  writeStripUvs(kind, rows, vOf, uvs.appendListsToWrite(quads, 4).data());
}

// First gap: k + 1 along-edges and k across-edges of each row (and the
// closing one of each); every later gap: k + 1 along-edges and the current
// row's across-edges.
std::size_t stripEdgeCount(const StripKind& kind, std::size_t rowCount) {
  const std::size_t gaps = gapsOf(rowCount);
  if (gaps == 0) return 0;
  const std::size_t acrossPerRow = quadsPerGap(kind);
  const std::size_t perGap = static_cast<std::size_t>(kind.columns) + 1 + acrossPerRow;
  return acrossPerRow + gaps * perGap;
}

// Quad j runs prev[j], prev[j+1], cur[j+1], cur[j]; its sides in corner
// order are the previous row's across-edge, the along-edge of column j + 1,
// the current row's across-edge and the along-edge of column j. The
// previous row's across-edges are new only in the strip's first gap; the
// along-edge of column j > 0 was met as quad j − 1's second side.
void writeStripQuads(const StripKind& kind, std::uint32_t first, std::size_t rowCount, std::uint32_t* corners,
                     std::uint32_t* sides, std::array<std::uint32_t, 2>* nextEdge, std::uint32_t number) {
  const std::size_t gaps = gapsOf(rowCount);
  const auto k = static_cast<std::uint32_t>(kind.columns);
  const auto quad = [&](std::array<std::uint32_t, 4> vertices, std::array<std::uint32_t, 4> edgeNumbers) {
    std::copy(vertices.begin(), vertices.end(), corners);
    std::copy(edgeNumbers.begin(), edgeNumbers.end(), sides);
    corners += 4;
    sides += 4;
  };
  const auto edge = [&](std::uint32_t a, std::uint32_t b) {
    *nextEdge++ = {a, b};
    return number++;
  };
  std::array<std::uint32_t, kMaxRowSize> across{};
  for (std::size_t g = 0; g < gaps; ++g) {
    const std::uint32_t prev = first + static_cast<std::uint32_t>(g) * (k + 1);
    const std::uint32_t cur = prev + k + 1;
    const bool firstGap = g == 0;
    std::array<std::uint32_t, kMaxRowSize> along{};
    std::array<std::uint32_t, kMaxRowSize> nextAcross{};
    for (std::uint32_t j = 0; j < k; ++j) {
      const std::uint32_t below = firstGap ? edge(prev + j, prev + j + 1) : across[j];
      along[j + 1] = edge(prev + j + 1, cur + j + 1);
      nextAcross[j] = edge(cur + j + 1, cur + j);
      if (j == 0) along[0] = edge(cur, prev);
      quad({prev + j, prev + j + 1, cur + j + 1, cur + j}, {below, along[j + 1], nextAcross[j], along[j]});
    }
    if (kind.closed) {
      const std::uint32_t below = firstGap ? edge(prev + k, prev) : across[k];
      nextAcross[k] = edge(cur, cur + k);
      quad({prev + k, prev, cur, cur + k}, {below, along[0], nextAcross[k], along[k]});
    }
    across = nextAcross;
  }
}

void appendStripQuads(const StripKind& kind, std::uint32_t first, std::size_t rowCount, PolygonLists& polygons,
                      PolygonLists& cornerEdges, EdgePairs& edges) {
  const std::size_t quads = stripQuadCount(kind, rowCount);
  if (quads == 0) return;
  std::uint32_t* corners = polygons.appendListsToWrite(quads, 4).data();
  std::uint32_t* sides = cornerEdges.appendListsToWrite(quads, 4).data();
  // The strip's edges are written in place, numbered on from the last.
  const std::size_t firstEdge = edges.size();
  edges.resize(firstEdge + stripEdgeCount(kind, rowCount));
  writeStripQuads(kind, first, rowCount, corners, sides, edges.data() + firstEdge, static_cast<std::uint32_t>(firstEdge));
}

}  // namespace sl::hair
