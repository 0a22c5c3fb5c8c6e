#include "hair/search/cell_order.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sl::hair {
namespace {

// Cells per axis up to 2^6: about one point per cell at 2^18 points, and a
// count table that stays small.
constexpr int kMostBitsPerAxis = 6;

int bitsPerAxisFor(std::size_t points) {
  int bits = 1;
  while (bits < kMostBitsPerAxis && (std::size_t{1} << (3 * bits)) < points) ++bits;
  return bits;
}

// The cell of v along an axis from lo with `scale` cells per unit, 0 for a
// value that is not finite.
std::uint32_t cellAlong(float v, float lo, float scale, std::uint32_t cells) {
  const float t = (v - lo) * scale;
  if (!(t >= 0.0f)) return 0;
  return t >= static_cast<float>(cells) ? cells - 1 : static_cast<std::uint32_t>(t);
}

// The bits of a cell number (up to 10) spread out to every third bit.
std::uint32_t spreadBits(std::uint32_t v) {
  v = (v | v << 16) & 0x030000FFu;
  v = (v | v << 8) & 0x0300F00Fu;
  v = (v | v << 4) & 0x030C30C3u;
  return (v | v << 2) & 0x09249249u;
}

// The three cell numbers' bits interleaved, x lowest.
std::uint32_t zOrder(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return spreadBits(x) | spreadBits(y) << 1 | spreadBits(z) << 2;
}

}  // namespace

std::vector<int> cellOrder(std::span<const float3> points) {
  const int bits = bitsPerAxisFor(points.size());
  const std::uint32_t cells = 1u << bits;
  float3 lo{INFINITY, INFINITY, INFINITY};
  float3 hi{-INFINITY, -INFINITY, -INFINITY};
  for (const float3& p : points) {
    if (!isFinite(p)) continue;
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  // A flat or empty extent puts every point in its first cell along that axis.
  const auto scaleOf = [&](float l, float h) { return h > l ? static_cast<float>(cells) / (h - l) : 0.0f; };
  const float3 scale{scaleOf(lo.x, hi.x), scaleOf(lo.y, hi.y), scaleOf(lo.z, hi.z)};
  std::vector<std::uint32_t> codes(points.size());
  std::vector<int> starts((std::size_t{1} << (3 * bits)) + 1, 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float3& p = points[i];
    codes[i] = zOrder(cellAlong(p.x, lo.x, scale.x, cells), cellAlong(p.y, lo.y, scale.y, cells),
                      cellAlong(p.z, lo.z, scale.z, cells));
    ++starts[codes[i] + 1];
  }
  for (std::size_t c = 1; c < starts.size(); ++c) starts[c] += starts[c - 1];
  std::vector<int> order(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) order[static_cast<std::size_t>(starts[codes[i]]++)] = static_cast<int>(i);
  return order;
}

}  // namespace sl::hair
