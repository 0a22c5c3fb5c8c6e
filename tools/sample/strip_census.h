// What a strip build made, read back from what it hands the add-on: the root
// and second-row index lists give each strip's first vertex and its kind
// (the second row starts kind + 1 vertices after the first), the vertex
// count ends the last strip, and the polygons counted per strip tell open
// strips from closed ones (a closed row has one polygon more).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sl::sample {

struct StripInfo {
  std::int32_t firstVertex = 0;
  int kind = 0;
  int rows = 0;
  int polygons = 0;
  bool closed = false;
};

struct StripCensus {
  std::vector<StripInfo> strips;
  // Per polygon, the index of its strip.
  std::vector<std::int32_t> polygonStrip;

  int count(int kind, bool closed) const;
};

inline constexpr int kStripKinds = 4;

// polygonFirstVertex: each polygon's first corner vertex. Throws
// std::runtime_error when the lists do not describe strips of the vertices.
StripCensus takeCensus(std::span<const std::int32_t> roots, std::span<const std::int32_t> secondRow,
                       std::int32_t vertexCount, std::span<const std::uint32_t> polygonFirstVertex);

}  // namespace sl::sample
