// The built-geometry buffers: edges derived from the polygons, and the mesh
// loader that refills the polygons (and fan triangles) from a host mesh.
#pragma once

#include "hair/hair_state.h"
#include "host/records.h"

namespace sl::hair {

// Numbers every polygon side: a side already met, in either direction,
// takes that edge's number, a new one is appended to the edges. Gives the
// loop count (the sum of the polygon sizes).
int deriveEdges(BuiltGeometry& geometry);

// Replaces the polygons with the vertex indices of the object's mesh
// polygons, and with triangles set also its fan triangles.
void loadMeshPolygons(BuiltGeometry& geometry, host::Ref<host::Object> object, bool triangles);

}  // namespace sl::hair
