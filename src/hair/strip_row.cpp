/*
 * Places the vertices of one row across a hair and joins two rows with quads. rowQuads works on
 * vertex numbers alone, so it expects each row's columns + 1 vertices to be stored consecutively
 * in the order rowVertices writes them.
 */
#include "hair/strip_row.h"

namespace sl::hair {

void rowVertices(const StripKind& kind, const float3& p, const float3& s, const float3& t, float h,
                 const float3& shift, std::span<float3> out) {
  const float3 a = p + s * h + shift;
  const float3 b = p - s * h + shift;
  const float3 centre = (a + b) * 0.5f;
  // If t and s are parallel this is zero, and the peak falls back to the centre.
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

void rowQuads(const StripKind& kind, std::uint32_t prev, std::uint32_t cur, float prevV, float curV,
              std::vector<Quad>& quads, UvList& uvs) {
  const auto k = static_cast<std::uint32_t>(kind.columns);
  const auto addQuad = [&](std::uint32_t j, std::uint32_t next) {
    // Quads and UVs are appended in pairs to stay aligned. For k = 3, prev = 0 and cur = 4, the
    // first quad is 0, 1, 5, 4 and the closing one 3, 0, 4, 7.
    quads.push_back({prev + j, prev + next, cur + next, cur + j});
    const float u0 = kind.u[j];
    const float u1 = kind.u[next];
    uvs.push_back({{u0, prevV, 0}, {u1, prevV, 0}, {u1, curV, 0}, {u0, curV, 0}});
  };
  for (std::uint32_t j = 0; j < k; ++j) addQuad(j, j + 1);
  if (kind.closed) addQuad(k, 0);
}

}  // namespace sl::hair
