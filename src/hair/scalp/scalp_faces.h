// The scalp face tables in world space: corner positions, centres, normals,
// face rings and per-vertex face lists, rebuilt from the scalp's polygons.
#pragma once

#include <vector>

#include "hair/state/per_hair_points.h"
#include "hair/scalp/scalp_mesh.h"
#include "math/vector.h"

namespace sl::hair {

// The scalp's polygons in world space, one entry per polygon in mesh order.
struct ScalpFaces {
  PerHairPoints points;                       // the polygon's corner positions
  std::vector<float3> centres;                // their mean
  std::vector<float3> normals;                // unit length or zero
  ListTable<int> rings;                       // faces sharing a vertex with it
  std::vector<std::vector<int>> vertexFaces;  // per scalp vertex, its faces
};

struct BuiltGeometry;

// Fills faces from the given polygons of the scalp's mesh (vertex indices in
// corner order), in world space through the scalp's matrix with world;
// corners that name no vertex of the scalp are passed over.
void collectScalpFaces(ScalpFaces& faces, const ListTable<std::uint32_t>& polygons, const ScalpMesh& scalp,
                       bool world);

// Rebuilds faces from the scalp, reloading the polygon buffer of geometry
// from it first when that holds another mesh's polygons. A damaged scalp
// mesh (read as one without polygons) gives the tables of a mesh without
// polygons.
void rebuildScalpFaces(ScalpFaces& faces, BuiltGeometry& geometry, const ScalpMesh& scalp);

// The unit normal of a polygon from its corner positions, or previous when
// the corners give no direction (too few, or a degenerate diagonal or side).
float3 scalpFaceNormal(const std::vector<float3>& corners, const float3& previous);

}  // namespace sl::hair
