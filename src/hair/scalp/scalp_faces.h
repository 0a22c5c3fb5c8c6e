// The scalp face tables in world space: corner positions, centres, normals,
// face rings and per-vertex face lists, rebuilt from the scalp's polygons.
#pragma once

#include <cstdint>
#include <vector>

#include "hair/state/per_hair_points.h"
#include "hair/scalp/scalp_mesh.h"
#include "math/matrix.h"
#include "math/vector.h"

namespace sl::runtime {
class WorkerPool;
}

namespace sl::hair {

// What a scalp's face tables were built from: its world matrix, its
// object-space vertex positions and its polygons, byte for byte. Empty
// (unset) when the tables were built otherwise, or the build wrote console
// lines, which a reuse would not repeat. A reset that empties the centres
// and normals sets them aside here.
struct ScalpFacesSource {
  bool set = false;
  mat4 world = kUnitMat4;
  std::vector<float3> positions;
  std::vector<std::uint32_t> polygonStarts, polygonCorners;
  std::vector<float3> centres, normals;
};

// The scalp's polygons in world space, one entry per polygon in mesh order.
struct ScalpFaces {
  PerHairPoints points;                       // the polygon's corner positions
  std::vector<float3> centres;                // their mean
  std::vector<float3> normals;                // unit length or zero
  ListTable<int> rings;                       // faces sharing a vertex with it
  std::vector<std::vector<int>> vertexFaces;  // per scalp vertex, its faces
  ScalpFacesSource builtFrom;                 // set by rebuildScalpFaces
};

struct BuiltGeometry;

// Fills faces from the given polygons of the scalp's mesh (vertex indices in
// corner order), in world space through the scalp's matrix with world;
// corners that name no vertex of the scalp are passed over. With a pool the
// tables are built on its threads, to the same tables and console lines.
void collectScalpFaces(ScalpFaces& faces, const ListTable<std::uint32_t>& polygons, const ScalpMesh& scalp,
                       bool world, runtime::WorkerPool* pool = nullptr);

// Rebuilds faces from the scalp, reloading the polygon buffer of geometry
// from it first when that holds another mesh's polygons. A damaged scalp
// mesh (read as one without polygons) gives the tables of a mesh without
// polygons. Tables built from the same matrix, positions and polygons
// before are kept as they are: they would come out the same.
void rebuildScalpFaces(ScalpFaces& faces, BuiltGeometry& geometry, const ScalpMesh& scalp,
                       runtime::WorkerPool* pool = nullptr);

// Empties the centres and normals, keeping them aside for a rebuild from
// the same scalp when rebuildScalpFaces built them.
void setAsideCentresAndNormals(ScalpFaces& faces);

// The unit normal of a polygon from its corner positions, or previous when
// the corners give no direction (too few, or a degenerate diagonal or side).
float3 scalpFaceNormal(const std::vector<float3>& corners, const float3& previous);

}  // namespace sl::hair
