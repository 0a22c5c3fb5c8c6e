// The built geometry poured into a mesh once more, optionally with every
// polygon selected.
#pragma once

#include "hair/geometry/built_geometry.h"
#include "host/records.h"

namespace sl::mesh {

// Writes the vertex, polygon and edge buffers into the mesh (sized to them
// by the add-on) with the hair core's mesh writer. The edges are derived
// first with derive, and also when they no longer number the polygons as
// they stand, so that no other polygons' edges are written. With selectAll
// every written polygon gets the host's face-selected bit (bit 0 of
// MPoly.flag), its other bits kept, and in Blender 3.4 its entry of the
// mesh's ".select_poly" attribute, when the mesh has one. Gives whether the
// mesh was written.
bool rewriteBuiltGeometry(hair::BuiltGeometry& geometry, host::Ref<host::Mesh> mesh, bool derive, bool selectAll);

}  // namespace sl::mesh
