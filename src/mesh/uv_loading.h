// The UV list loaded back from a host mesh's UV layer: per polygon its
// corners' texture coordinates (with their running corner numbers), or per
// fan triangle the coordinates of its three corners.
#pragma once

#include "hair/geometry/uv_list.h"
#include "host/mesh_view.h"
#include "mesh/mesh_state.h"

namespace sl::mesh {

// Empties list and, unless fanTriangles is set, refills list and corners
// from the mesh's polygons; with fanTriangles, list gets one entry per fan
// triangle (corners 0, j - 1, j of each polygon) and corners stay as they
// are. A mesh without a UV layer leaves both empty. The view is walkable.
void loadUvList(hair::UvList& list, CornerIndexTable& corners, const host::MeshView& mesh, bool fanTriangles);

}  // namespace sl::mesh
