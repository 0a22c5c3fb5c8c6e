// What the mesh queries keep between calls: the corner numbers loaded beside
// the UV list, the face tables kept from a fan-triangle collection, and where
// the polygon buffer's content came from when they loaded it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "hair/geometry/built_geometry.h"
#include "hair/state/list_table.h"
#include "hair/state/per_hair_points.h"
#include "host/records.h"
#include "math/vector.h"

namespace sl::mesh {

// Per polygon, the running number of each of its corners over the whole mesh.
using CornerIndexTable = hair::ListTable<std::uint32_t>;

// The face points, centres and normals of one collection, kept for later
// calls: stored once, read by later collections of any mesh (empty before
// the first collection that stores).
struct StoredFaceTables {
  hair::PerHairPoints points;
  std::vector<float3> centres;
  std::vector<float3> normals;
};

struct MeshQueryState {
  CornerIndexTable cornerIndices;
  StoredFaceTables storedFaces;
  // The mesh the fan collection last loaded the polygon buffer from, with
  // fan triangles in place of the polygons or not, and the buffer's revision
  // then: a later change by any other filler shows as a new revision.
  std::optional<hair::LoadedMesh> polygonSource;
};

}  // namespace sl::mesh
