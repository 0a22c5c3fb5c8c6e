// What the mesh queries keep between calls: the corner numbers loaded beside
// the UV list, the face tables kept from a fan-triangle collection, and where
// the polygon buffer's content came from when they loaded it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "hair/state/list_table.h"
#include "hair/state/per_hair_points.h"
#include "host/records.h"
#include "math/vector.h"

namespace sl::mesh {

// Per polygon, the running number of each of its corners over the whole mesh.
using CornerIndexTable = hair::ListTable<std::uint32_t>;

// The face points, centres and normals of one collection, kept for later
// calls, and the mesh they belong to (0 before the first collection).
struct StoredFaceTables {
  hair::PerHairPoints points;
  std::vector<float3> centres;
  std::vector<float3> normals;
  host::addr_t mesh = 0;
};

// The mesh and counts the polygon buffer was last loaded from by the fan
// collection, whether it holds that mesh's fan triangles or its polygons, and
// the buffer's revision then: a later change by any other filler shows as a
// new revision.
struct PolygonSource {
  host::addr_t mesh = 0;
  std::int32_t totvert = 0;
  std::int32_t totpoly = 0;
  std::int32_t totloop = 0;
  bool fanTriangles = false;
  std::uint64_t revision = 0;
};

struct MeshQueryState {
  CornerIndexTable cornerIndices;
  StoredFaceTables storedFaces;
  std::optional<PolygonSource> polygonSource;
};

}  // namespace sl::mesh
