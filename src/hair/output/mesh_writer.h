// The mesh writer: pours vertex, edge and polygon buffers into a host mesh
// that the add-on has already sized to them. It allocates nothing.
#pragma once

#include <span>
#include <vector>

#include "hair/geometry/built_geometry.h"
#include "hair/geometry/uv_list.h"
#include "host/records.h"
#include "math/vector.h"

namespace sl::runtime {
class WorkerPool;
}

namespace sl::hair {

// What one write pours. Members left null are not written.
struct MeshWrite {
  std::span<const float3> vertices;
  const PolygonLists& polygons;
  // Per polygon corner its edge number, and the edges (numbered by the
  // caller, deriveEdges for polygons of unknown topology); given together,
  // they go to MLoop.e, MEdge and Mesh.totedge.
  const PolygonLists* cornerEdges = nullptr;
  const EdgePairs* edges = nullptr;
  // Written as SetUV writes a UV source, taken into uvList; both or neither.
  UvList* uvList = nullptr;
  const UvList* uvSource = nullptr;
  // One per polygon; the low 16 bits go to MPoly.mat_nr.
  const std::vector<int>* materialIndices = nullptr;
  // The threads that write, each its own records; none writes on the caller's.
  runtime::WorkerPool* pool = nullptr;
};

// Writes MVert.co, MEdge.v1/v2, MPoly.loopstart/totloop (and mat_nr), MLoop.v
// (and e) and the UVs, then drops the legacy face layers (Mesh.mface, mtface,
// tface, mcol, texcomesh, totface). The mesh's counts and arrays must already
// match the buffers; a mesh that does not, or buffers that name a vertex or
// edge they do not hold, are reported and nothing is written. Gives whether
// the mesh was written.
bool writeMesh(host::Ref<host::Mesh> mesh, const MeshWrite& write);

}  // namespace sl::hair
