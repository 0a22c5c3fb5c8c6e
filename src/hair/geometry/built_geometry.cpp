/*
 * Turns a mesh's face arrays into polygon vertex lists, with fan triangles on request, and numbers
 * the edges those polygons share. The polygon table's revision ties the steps together: loading
 * and edge numbering each record it, and later calls compare it to tell whether their result still
 * belongs to the present polygons.
 */
#include "hair/geometry/built_geometry.h"

#include <algorithm>
#include <unordered_map>

#include "diagnostics/console.h"

namespace sl::hair {

namespace {

std::size_t withHeadroom(std::size_t n) { return n + n / 5; }

// The smaller vertex goes in the high half, so a side gets one key whichever way it is walked: (7,
// 3) and (3, 7) both give 3 << 32 | 7.
std::uint64_t sideKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

void reportNoPolygons(const PolygonLists& polygons) {
  if (polygons.empty()) consolef("★★Resize V iSize ＜ 1, iSize=%d", 0);
}

}  // namespace

// Polygons {0,1,2} and {2,1,3} give corner edges {0,1,2} and {1,3,4}: the side 2-1 finds the
// number of 1-2, so five edges serve six corners. The corner count is returned, not the edge
// count.
int deriveEdges(const PolygonLists& polygons, PolygonLists& cornerEdges, EdgePairs& edges) {
  cornerEdges.clear();
  reportNoPolygons(polygons);
  const std::size_t corners = polygons.items().size();
  cornerEdges.reserve(withHeadroom(polygons.size()), corners);
  edges.clear();

  std::unordered_map<std::uint64_t, std::uint32_t> edgeOfSide;
  edgeOfSide.reserve(corners);
  for (const std::span<const std::uint32_t> poly : polygons) {
    const std::span<std::uint32_t> numbers = cornerEdges.appendFilled(poly.size(), 0);
    for (std::size_t k = 0; k < poly.size(); ++k) {
      const std::uint32_t a = poly[k];
      const std::uint32_t b = poly[(k + 1) % poly.size()];
      // The number offered is the edge's index after the push below; a known side keeps its first
      // number and direction.
      const auto [it, isNew] = edgeOfSide.try_emplace(sideKey(a, b), static_cast<std::uint32_t>(edges.size()));
      if (isNew) edges.push_back({a, b});
      numbers[k] = it->second;
    }
  }
  return static_cast<int>(corners);
}

int deriveEdges(BuiltGeometry& geometry) {
  if (geometry.numberedRevision == geometry.polygons.revision()) {
    reportNoPolygons(geometry.polygons);
    return static_cast<int>(geometry.polygons.items().size());
  }
  const int loops = deriveEdges(geometry.polygons, geometry.cornerEdges, geometry.edges);
  geometry.numberedRevision = geometry.polygons.revision();
  return loops;
}

// Takes the edge lists as they stand for the present polygons, so the next deriveEdges skips its
// work; they must already match.
void markEdgesNumbered(BuiltGeometry& geometry) {
  reportNoPolygons(geometry.polygons);
  geometry.numberedRevision = geometry.polygons.revision();
}

namespace {

void fillMeshPolygons(BuiltGeometry& geometry, const FaceArrays& mesh, bool triangles) {
  const int polyCount = mesh.faceCount();

  if (triangles) {
    // At most Mesh.totloop corners in all, so the sum stays an int.
    int fans = 0;
    for (int f = 0; f < polyCount; ++f) fans += std::max(0, mesh.faceSize(f) - 2);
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
  polygons.reserve(withHeadroom(static_cast<std::size_t>(polyCount)), static_cast<std::size_t>(mesh.cornerCount()));
  for (int f = 0; f < polyCount; ++f) {
    const int start = mesh.faceStart(f);
    const int corners = mesh.faceSize(f);
    const std::span<std::uint32_t> list = polygons.appendFilled(static_cast<std::size_t>(corners), 0);
    for (int c = 0; c < corners; ++c) {
      list[static_cast<std::size_t>(c)] = mesh.cornerVert(start + c);
      // Corners 5,6,7,8 give {5,6,7} and {5,7,8}. Without triangles, the fan list keeps its
      // earlier contents.
      if (triangles && c >= 2) geometry.fanTriangles.push_back({list[0], list[static_cast<std::size_t>(c - 1)], list[static_cast<std::size_t>(c)]});
    }
  }
}

}  // namespace

void loadMeshPolygons(BuiltGeometry& geometry, const FaceArrays& faces, bool triangles) {
  fillMeshPolygons(geometry, faces, triangles);
  // The revision is read after the fill, so it names the polygons just written.
  geometry.loadedFrom = LoadedMesh{faces.key, triangles, geometry.polygons.revision()};
}

bool holdsMeshPolygons(const BuiltGeometry& geometry, const FaceArraysKey& faces, bool triangles) {
  if (!geometry.loadedFrom) return false;
  // A load with fan triangles serves a reader that needs only the polygons.
  LoadedMesh loaded = *geometry.loadedFrom;
  // Only the copy's flag is cleared; a load without triangles still fails a request for them.
  if (!triangles) loaded.triangles = false;
  return loaded == LoadedMesh{faces, triangles, geometry.polygons.revision()};
}

}  // namespace sl::hair
