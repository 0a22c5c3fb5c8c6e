/*
 * Works out which strips a build made from its index lists, vertex count and polygons, and throws
 * where these contradict each other. The steps depend on one another: first vertices and kinds
 * come from the lists, row counts from the distance between first vertices, and each polygon's
 * strip from a binary search that needs the strips in ascending order. Whether a strip is closed
 * is settled last, from its rows and its polygon count.
 */
#include "tools/sample/strip_census.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace sl::sample {
namespace {

void fail(const std::string& what) { throw std::runtime_error("strip lists: " + what); }

// A first row is kind + 1 consecutive vertices, each with its second-row
// vertex kind + 1 further on.
bool isFirstRow(std::span<const std::int32_t> roots, std::span<const std::int32_t> secondRow, std::size_t j, int kind) {
  const auto perRow = static_cast<std::size_t>(kind) + 1;
  // Keeps the reads below inside roots; secondRow is covered too, since stripsOfRows has checked
  // that it is no shorter.
  if (j + perRow > roots.size()) return false;
  for (std::size_t c = 0; c < perRow; ++c) {
    if (roots[j + c] != roots[j] + static_cast<std::int32_t>(c) || secondRow[j + c] != roots[j + c] + kind + 1) {
      return false;
    }
  }
  return true;
}

std::vector<StripInfo> stripsOfRows(std::span<const std::int32_t> roots, std::span<const std::int32_t> secondRow) {
  if (secondRow.size() < roots.size()) fail("fewer second-row entries than root entries");
  std::vector<StripInfo> strips;
  for (std::size_t j = 0; j < roots.size();) {
    // Roots 0 1 2 with second row 3 4 5 give 3 - 0 - 1 = 2, a strip of kind 2 with three vertices
    // per row, and the loop moves on by three entries.
    const int kind = secondRow[j] - roots[j] - 1;
    if (kind < 1 || kind > kStripKinds) fail("a strip of kind " + std::to_string(kind));
    if (!isFirstRow(roots, secondRow, j, kind)) fail("a first row that is not one row of its strip");
    // Starting from -1 lets the first strip begin at vertex 0 while refusing a negative one. The
    // strict order also refuses a strip listed twice.
    const std::int32_t previous = strips.empty() ? -1 : strips.back().firstVertex;
    if (roots[j] <= previous) fail("strips out of vertex order");
    strips.push_back({roots[j], kind, 0, 0, false});
    j += static_cast<std::size_t>(kind) + 1;
  }
  return strips;
}

void countRows(std::vector<StripInfo>& strips, std::int32_t vertexCount) {
  for (std::size_t s = 0; s < strips.size(); ++s) {
    // A strip ends where the next begins, the last at the vertex count. Kind 2 strips starting at
    // 0 and 12 give the first 12 / 3 = 4 rows.
    const std::int32_t end = s + 1 < strips.size() ? strips[s + 1].firstVertex : vertexCount;
    const std::int32_t vertices = end - strips[s].firstVertex;
    const int perRow = strips[s].kind + 1;
    if (vertices <= 0 || vertices % perRow != 0) fail("a strip of " + std::to_string(vertices) + " vertices");
    strips[s].rows = vertices / perRow;
  }
}

std::int32_t stripOfVertex(const std::vector<StripInfo>& strips, std::uint32_t vertex) {
  // Finds the first strip starting after the vertex; the one before it holds the vertex. With
  // starts 0 and 12, vertex 11 is in strip 0 and vertex 12 in strip 1.
  const auto after = std::upper_bound(strips.begin(), strips.end(), vertex, [](std::uint32_t v, const StripInfo& s) {
    return v < static_cast<std::uint32_t>(s.firstVertex);
  });
  if (after == strips.begin()) fail("a polygon before the first strip");
  return static_cast<std::int32_t>(after - strips.begin() - 1);
}

}  // namespace

int StripCensus::count(int kind, bool closed) const {
  return static_cast<int>(std::count_if(strips.begin(), strips.end(),
                                        [&](const StripInfo& s) { return s.kind == kind && s.closed == closed; }));
}

StripCensus takeCensus(std::span<const std::int32_t> roots, std::span<const std::int32_t> secondRow,
                       std::int32_t vertexCount, std::span<const std::uint32_t> polygonFirstVertex) {
  StripCensus census{stripsOfRows(roots, secondRow), {}};
  countRows(census.strips, vertexCount);
  for (const std::uint32_t v : polygonFirstVertex) {
    // Without this test a vertex past the end would be counted to the last strip, as the search
    // knows only where strips start.
    if (v >= static_cast<std::uint32_t>(vertexCount)) fail("a polygon corner past the vertices");
    const std::int32_t s = stripOfVertex(census.strips, v);
    census.polygonStrip.push_back(s);
    ++census.strips[static_cast<std::size_t>(s)].polygons;
  }
  for (StripInfo& s : census.strips) {
    // Kind 2 with 4 rows has 3 gaps: 9 polygons make it closed, 6 open, and any other number
    // throws. A single row has no gap, so it is never closed and must have no polygons.
    const int gaps = s.rows - 1;
    s.closed = gaps > 0 && s.polygons == (s.kind + 1) * gaps;
    if (!s.closed && s.polygons != s.kind * gaps) fail("a strip of " + std::to_string(s.polygons) + " polygons");
  }
  return census;
}

}  // namespace sl::sample
