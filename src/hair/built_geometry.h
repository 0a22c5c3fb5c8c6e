// The built-geometry buffers: edges derived from the polygons, and the mesh
// loader that refills the polygons (and fan triangles) from a host mesh.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "hair/hair_state.h"
#include "host/mesh_view.h"

namespace sl::hair {

using PolygonLists = ListTable<std::uint32_t>;
using EdgePairs = std::vector<std::array<std::uint32_t, 2>>;

// Numbers every polygon side: a side already met, in either direction,
// takes that edge's number, a new one is appended to the edges. Gives the
// loop count (the sum of the polygon sizes). For polygons of any topology.
int deriveEdges(const PolygonLists& polygons, PolygonLists& cornerEdges, EdgePairs& edges);
// The same over the built-geometry buffers, unless their edges already
// number the polygons as they stand.
int deriveEdges(BuiltGeometry& geometry);

// Marks the edges and corner edges as numbering the polygons as they stand,
// for a builder that emitted them together in the order deriveEdges gives;
// like deriveEdges it says so when there are no polygons.
void markEdgesNumbered(BuiltGeometry& geometry);

// Replaces the polygons with the vertex indices of the mesh's polygons, and
// with triangles set also its fan triangles. The mesh is a walkable view.
void loadMeshPolygons(BuiltGeometry& geometry, const host::MeshView& mesh, bool triangles);

}  // namespace sl::hair
