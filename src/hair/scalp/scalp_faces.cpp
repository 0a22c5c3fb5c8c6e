#include "hair/scalp/scalp_faces.h"

#include <algorithm>

#include "diagnostics/console.h"
#include "hair/geometry/built_geometry.h"
#include "hair/scalp/scalp_readers.h"
#include "hair/scalp/scalp_topology.h"

namespace sl::hair {

namespace {

float3 centreOf(const std::vector<float3>& corners) {
  if (corners.empty()) {
    consolef("★★ Ξ(v,f) :f= 0 \n");
    return {0, 0, 0};
  }
  float3 sum{0, 0, 0};
  for (const float3& p : corners) sum += p;
  return sum * (1.0f / static_cast<float>(corners.size()));
}

// Each face's neighbours through its vertices, itself included, sorted.
ListTable<int> faceRings(const ListTable<std::uint32_t>& polygons, const std::vector<std::vector<int>>& vertexFaces) {
  ListTable<int> rings;
  std::vector<int> ring;
  for (std::size_t f = 0; f < polygons.size(); ++f) {
    ring.clear();
    for (std::uint32_t v : polygons[f]) {
      if (v < vertexFaces.size()) ring.insert(ring.end(), vertexFaces[v].begin(), vertexFaces[v].end());
    }
    std::sort(ring.begin(), ring.end());
    ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
    rings.append(ring);
  }
  return rings;
}

}  // namespace

float3 scalpFaceNormal(const std::vector<float3>& corners, const float3& previous) {
  if (corners.size() < 3) return previous;
  const bool quad = corners.size() >= 4;
  const float3 a = quad ? corners[0] - corners[2] : corners[0] - corners[1];
  const float3 b = quad ? corners[1] - corners[3] : corners[1] - corners[2];
  if (isDegenerate(a) || isDegenerate(b)) return previous;
  return unitOrZero(cross(a, b));
}

void collectScalpFaces(ScalpFaces& faces, const PolygonLists& polygons, const ScalpMesh& scalp, bool world) {
  const std::vector<float3> positions = scalpVertexPositions(scalp, world);
  const std::size_t count = polygons.size();
  faces.points.clear();
  faces.points.reserve(count, polygons.items().size());
  faces.centres.assign(count, {0, 0, 0});
  faces.normals.assign(count, {0, 0, 0});
  float3 previous{0, 0, 0};
  std::vector<float3> corners;
  for (std::size_t f = 0; f < count; ++f) {
    corners.clear();
    for (std::uint32_t v : polygons[f]) {
      if (v >= positions.size()) continue;
      corners.push_back(positions[v]);
    }
    faces.points.append(corners);
    faces.centres[f] = centreOf(corners);
    previous = faces.normals[f] = scalpFaceNormal(corners, previous);
  }
  faces.vertexFaces = vertexFaceLists(polygons, positions.size());
  faces.rings = faceRings(polygons, faces.vertexFaces);
}

void rebuildScalpFaces(ScalpFaces& faces, BuiltGeometry& geometry, const ScalpMesh& scalp) {
  // The shared polygon buffer may hold a strip build's polygons, or another
  // mesh's of the same count: only this scalp's, unchanged, are reused.
  if (!holdsMeshPolygons(geometry, scalp.key, true)) loadMeshPolygons(geometry, scalp.faces(), true);
  collectScalpFaces(faces, geometry.polygons, scalp, true);
}

}  // namespace sl::hair
