// The built-geometry buffers: edges derived from the polygons, and the mesh
// loader that refills the polygons (and fan triangles) from a host mesh.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hair/hair_state.h"
#include "host/mesh_view.h"

namespace sl::hair {

using PolygonLists = std::vector<std::vector<std::uint32_t>>;
using EdgePairs = std::vector<std::array<std::uint32_t, 2>>;

// Numbers every polygon side: a side already met, in either direction,
// takes that edge's number, a new one is appended to the edges. Gives the
// loop count (the sum of the polygon sizes).
int deriveEdges(const PolygonLists& polygons, PolygonLists& cornerEdges, EdgePairs& edges);
// The same over the built-geometry buffers.
int deriveEdges(BuiltGeometry& geometry);

// Replaces the polygons with the vertex indices of the mesh's polygons, and
// with triangles set also its fan triangles. The mesh is a walkable view.
void loadMeshPolygons(BuiltGeometry& geometry, const host::MeshView& mesh, bool triangles);

}  // namespace sl::hair
