/*
 * Fills the polygon table from a host mesh and numbers the edges of such a table. Both steps clear
 * what they fill before refilling it. A load leaves edges and corner edges as they were, so
 * deriveEdges has to run after it before they are read against the new polygons.
 */
#include "hair/built_geometry.h"

#include <algorithm>
#include <unordered_map>

#include "runtime/console.h"

namespace sl::hair {
namespace F = host::fields;
using host::Ref;

namespace {

// Adds a fifth, rounded down: 10 gives 12, 4 stays 4.
std::size_t withHeadroom(std::size_t n) { return n + n / 5; }

// The smaller index takes the high half, so (5, 2) and (2, 5) give one key and different sides
// never share one.
std::uint64_t sideKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

}  // namespace

int deriveEdges(const PolygonLists& polygons, PolygonLists& cornerEdges, EdgePairs& edges) {
  cornerEdges.clear();
  if (polygons.empty()) consolef("★★Resize V iSize ＜ 1, iSize=%d", 0);
  cornerEdges.reserve(withHeadroom(polygons.size()));
  cornerEdges.resize(polygons.size());
  edges.clear();

  std::size_t corners = 0;
  for (const auto& poly : polygons) corners += poly.size();
  std::unordered_map<std::uint64_t, std::uint32_t> edgeOfSide;
  edgeOfSide.reserve(corners);
  for (std::size_t p = 0; p < polygons.size(); ++p) {
    const auto& poly = polygons[p];
    auto& numbers = cornerEdges[p];
    numbers.reserve(poly.size());
    for (std::size_t k = 0; k < poly.size(); ++k) {
      const std::uint32_t a = poly[k];
      const std::uint32_t b = poly[(k + 1) % poly.size()];
      // The number offered is the current size of edges, so an edge's number is also its index
      // there. Polygons {0, 1, 2} and {2, 1, 3} give corner edges {0, 1, 2} and {1, 3, 4}: side
      // 2-1 finds edge 1.
      const auto [it, isNew] = edgeOfSide.try_emplace(sideKey(a, b), static_cast<std::uint32_t>(edges.size()));
      if (isNew) edges.push_back({a, b});
      numbers.push_back(it->second);
    }
  }
  return static_cast<int>(corners);
}

int deriveEdges(BuiltGeometry& geometry) {
  return deriveEdges(geometry.polygons, geometry.cornerEdges, geometry.edges);
}

void loadMeshPolygons(BuiltGeometry& geometry, const host::MeshView& mesh, bool triangles) {
  const int polyCount = mesh.totpoly;
  const Ref<host::MPoly> polys = mesh.polys;
  const Ref<host::MLoop> loops = mesh.loops;

  if (triangles) {
    // At most Mesh.totloop corners in all, so the sum stays an int.
    int fans = 0;
    // A face of n corners gives n - 2 triangles; the clamp keeps a face of fewer than two from
    // lowering the sum.
    for (int f = 0; f < polyCount; ++f) fans += std::max(0, polys.at(f).get(F::MPoly::totloop) - 2);
    geometry.fanTriangles.clear();
    if (fans < 1) {
      consolef("★★Resize  无 VV iSize ＜ 1, iSize=%d", fans);
    } else {
      geometry.fanTriangles.reserve(withHeadroom(static_cast<std::size_t>(fans)));
    }
  }
  auto& polygons = geometry.polygons;
  polygons.clear();
  if (polyCount < 1) {
    consolef("★★Resize  无 VV iSize ＜ 1, iSize=%d", polyCount);
    return;
  }
  polygons.reserve(withHeadroom(static_cast<std::size_t>(polyCount)));
  polygons.resize(static_cast<std::size_t>(polyCount));
  for (int f = 0; f < polyCount; ++f) {
    const Ref<host::MPoly> poly = polys.at(f);
    const int start = poly.get(F::MPoly::loopstart);
    const int corners = poly.get(F::MPoly::totloop);
    auto& list = polygons[static_cast<std::size_t>(f)];
    list.resize(static_cast<std::size_t>(corners));
    for (int c = 0; c < corners; ++c) {
      list[static_cast<std::size_t>(c)] = loops.at(start + c).get(F::MLoop::v);
      // The fan turns about the first corner: quad {4, 5, 6, 7} gives {4, 5, 6} at c = 2 and {4,
      // 6, 7} at c = 3.
      if (triangles && c >= 2) geometry.fanTriangles.push_back({list[0], list[static_cast<std::size_t>(c - 1)], list[static_cast<std::size_t>(c)]});
    }
  }
}

}  // namespace sl::hair
