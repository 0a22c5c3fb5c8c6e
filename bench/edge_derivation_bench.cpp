// Edge derivation over strip meshes: it stays linear in the corner count.
#include <benchmark/benchmark.h>

#include "hair/built_geometry.h"

namespace {

// Strips of quads as the strip build makes them: columns + 1 vertices a row.
sl::hair::BuiltGeometry stripQuads(int strips, int rows, int columns) {
  sl::hair::BuiltGeometry g;
  std::uint32_t base = 0;
  const auto width = static_cast<std::uint32_t>(columns + 1);
  for (int s = 0; s < strips; ++s) {
    for (int r = 0; r + 1 < rows; ++r) {
      for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(columns); ++c) {
        const std::uint32_t a = base + static_cast<std::uint32_t>(r) * width + c;
        g.polygons.push_back({a, a + 1, a + width + 1, a + width});
      }
    }
    base += static_cast<std::uint32_t>(rows) * width;
  }
  return g;
}

void BM_DeriveEdges(benchmark::State& state) {
  sl::hair::BuiltGeometry g = stripQuads(static_cast<int>(state.range(0)), 12, 2);
  std::int64_t corners = 0;
  for (auto _ : state) {
    corners = sl::hair::deriveEdges(g);
    benchmark::DoNotOptimize(g.edges.data());
  }
  state.counters["corners"] = static_cast<double>(corners);
  state.SetItemsProcessed(state.iterations() * corners);
}
// 11 364 strips of 11 x 2 quads: a million corners.
BENCHMARK(BM_DeriveEdges)->Arg(1136)->Arg(11364)->Unit(benchmark::kMillisecond);

}  // namespace
