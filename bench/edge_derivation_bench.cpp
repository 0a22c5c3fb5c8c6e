// Edge derivation over strip meshes, as a loaded mesh of unknown topology
// gets it: it stays linear in the corner count.
#include <benchmark/benchmark.h>

#include "hair/geometry/built_geometry.h"

namespace {

// Strips of quads as the strip build makes them: columns + 1 vertices a row.
sl::hair::PolygonLists stripQuads(int strips, int rows, int columns) {
  sl::hair::PolygonLists polygons;
  std::uint32_t base = 0;
  const auto width = static_cast<std::uint32_t>(columns + 1);
  for (int s = 0; s < strips; ++s) {
    for (int r = 0; r + 1 < rows; ++r) {
      for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(columns); ++c) {
        const std::uint32_t a = base + static_cast<std::uint32_t>(r) * width + c;
        polygons.append({a, a + 1, a + width + 1, a + width});
      }
    }
    base += static_cast<std::uint32_t>(rows) * width;
  }
  return polygons;
}

// The derivation itself every iteration: the built-geometry overload would
// keep edges that already number the polygons.
void BM_DeriveEdges(benchmark::State& state) {
  const sl::hair::PolygonLists polygons = stripQuads(static_cast<int>(state.range(0)), 12, 2);
  sl::hair::PolygonLists cornerEdges;
  sl::hair::EdgePairs edges;
  std::int64_t corners = 0;
  for (auto _ : state) {
    corners = sl::hair::deriveEdges(polygons, cornerEdges, edges);
    benchmark::DoNotOptimize(edges.data());
  }
  state.counters["corners"] = static_cast<double>(corners);
  state.SetItemsProcessed(state.iterations() * corners);
}
// 11 364 strips of 11 x 2 quads: a million corners.
BENCHMARK(BM_DeriveEdges)->Arg(1136)->Arg(11364)->Unit(benchmark::kMillisecond);

}  // namespace
