#include "mesh/fan_faces.h"

#include <algorithm>
#include <cstring>

#include "hair/boundary/host_scalp.h"
#include "mesh/mesh_queries.h"

namespace sl::mesh {
using host::Ref;

namespace {

// Whether the polygon buffer holds what the collection is to run over: this
// mesh's fan triangles with store, its polygons without, loaded by an
// earlier collection and changed by nothing since.
bool holdsLoaded(const MeshQueryState& state, const hair::BuiltGeometry& geometry, const host::MeshView& mesh,
                 bool fanTriangles) {
  return state.polygonSource == hair::loadedMeshOf(mesh, fanTriangles, geometry.polygons.revision());
}

// The fan triangles take the place of the polygons.
void polygonsFromFanTriangles(hair::BuiltGeometry& geometry) {
  hair::PolygonLists triangles;
  triangles.reserve(geometry.fanTriangles.size(), 3 * geometry.fanTriangles.size());
  for (const auto& triangle : geometry.fanTriangles) triangles.append(triangle);
  geometry.polygons = std::move(triangles);
}

void loadFrom(FanFaceBuffers b, const host::MeshView& mesh, bool fanTriangles) {
  hair::loadMeshPolygons(b.geometry, mesh, fanTriangles);
  if (fanTriangles) polygonsFromFanTriangles(b.geometry);
  b.state.polygonSource = hair::loadedMeshOf(mesh, fanTriangles, b.geometry.polygons.revision());
}

void keepFaces(StoredFaceTables& stored, const hair::ScalpFaces& faces) {
  stored.points = faces.points;
  stored.centres = faces.centres;
  stored.normals = faces.normals;
}

void put(float* out, const float3& v) { std::memcpy(out, &v, sizeof v); }

}  // namespace

int collectFanFaces(FanFaceBuffers b, Ref<host::Object> object, const host::MeshView& mesh, bool store, bool world,
                    FanFaceOutput out) {
  if (!holdsLoaded(b.state, b.geometry, mesh, store)) loadFrom(b, mesh, store);
  hair::collectScalpFaces(b.scalpFaces, b.geometry.polygons, hair::readScalpVertices(object), world);

  StoredFaceTables& stored = b.state.storedFaces;
  if (store) keepFaces(stored, b.scalpFaces);
  const std::size_t entries = std::min({stored.centres.size(), stored.normals.size(),
                                        static_cast<std::size_t>(fanTriangleCount(mesh))});
  for (std::size_t f = 0; f < entries; ++f) {
    put(out.centres + 3 * f, stored.centres[f]);
    put(out.normals + 3 * f, stored.normals[f]);
  }
  return static_cast<int>(entries);
}

}  // namespace sl::mesh
