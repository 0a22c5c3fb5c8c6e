#include "hair/strip/strip_row.h"

namespace sl::hair {

void rowVertices(const StripKind& kind, const float3& p, const float3& s, const float3& t, float h,
                 const float3& shift, std::span<float3> out) {
  const float3 a = p + s * h + shift;
  const float3 b = p - s * h + shift;
  const float3 centre = (a + b) * 0.5f;
  const float3 bowNormal = unitOrZero(cross(t, s));
  const float3 peak = centre + bowNormal * (h * kind.bow);
  out[0] = a;
  out[static_cast<std::size_t>(kind.columns)] = b;
  switch (kind.columns) {
    case 2:
      out[1] = peak;
      break;
    case 3: {
      const float l = kind.kind3Spread * length(a - peak);
      out[1] = peak + s * l;
      out[2] = peak - s * l;
      break;
    }
    case 4: {
      const float3 up = unitOrZero(peak - centre);
      const float across = 2.0f * h;
      out[1] = peak - up * (across * kind.arcSin) + s * (across * kind.arcCos);
      out[2] = peak;
      out[3] = peak - up * (across * kind.arcSin) - s * (across * kind.arcCos);
      break;
    }
    default:
      break;
  }
}

namespace {

void appendUvs(const StripKind& kind, std::uint32_t k, float prevV, float curV, UvList& uvs) {
  const auto add = [&](std::uint32_t j, std::uint32_t next) {
    const float u0 = kind.u[j];
    const float u1 = kind.u[next];
    uvs.append({UvCorner{u0, prevV, 0}, UvCorner{u1, prevV, 0}, UvCorner{u1, curV, 0}, UvCorner{u0, curV, 0}});
  };
  for (std::uint32_t j = 0; j < k; ++j) add(j, j + 1);
  if (kind.closed) add(k, 0);
}

// Quad j runs prev[j], prev[j+1], cur[j+1], cur[j]; its sides in corner
// order are the previous row's across-edge, the along-edge of column j + 1,
// the current row's across-edge and the along-edge of column j. The
// previous row's across-edges are new only in the strip's first gap; the
// along-edge of column j > 0 was met as quad j − 1's second side.
void appendQuads(const StripKind& kind, std::uint32_t k, std::uint32_t prev, std::uint32_t cur, RowEdges& row,
                 const QuadSink& out) {
  EdgePairs& edges = *out.edges;
  const auto edge = [&edges](std::uint32_t a, std::uint32_t b) {
    edges.push_back({a, b});
    return static_cast<std::uint32_t>(edges.size() - 1);
  };
  const bool firstGap = !row.numbered;
  std::array<std::uint32_t, kMaxRowSize> along{};
  std::array<std::uint32_t, kMaxRowSize> across{};
  for (std::uint32_t j = 0; j < k; ++j) {
    const std::uint32_t below = firstGap ? edge(prev + j, prev + j + 1) : row.across[j];
    along[j + 1] = edge(prev + j + 1, cur + j + 1);
    across[j] = edge(cur + j + 1, cur + j);
    if (j == 0) along[0] = edge(cur, prev);
    out.polygons->append({prev + j, prev + j + 1, cur + j + 1, cur + j});
    out.cornerEdges->append({below, along[j + 1], across[j], along[j]});
  }
  if (kind.closed) {
    const std::uint32_t below = firstGap ? edge(prev + k, prev) : row.across[k];
    across[k] = edge(cur, cur + k);
    out.polygons->append({prev + k, prev, cur, cur + k});
    out.cornerEdges->append({below, along[0], across[k], along[k]});
  }
  row.across = across;
  row.numbered = true;
}

}  // namespace

void rowQuads(const StripKind& kind, std::uint32_t prev, std::uint32_t cur, float prevV, float curV,
              RowEdges& rowEdges, const QuadSink& out) {
  const auto k = static_cast<std::uint32_t>(kind.columns);
  appendUvs(kind, k, prevV, curV, *out.uvs);
  if (out.polygons != nullptr) appendQuads(kind, k, prev, cur, rowEdges, out);
}

}  // namespace sl::hair
