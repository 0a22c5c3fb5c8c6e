// Pours a UV list into a host mesh's UV layer (Mesh.mloopuv).
#pragma once

#include <cstddef>

#include "hair/geometry/uv_list.h"
#include "host/mesh_view.h"

namespace sl::hair {

// Writes the corners of the first `entries` lists of uvs, list p at polygon
// p's MPoly.loopstart. The lists have the polygons' MPoly.totloop sizes and
// the view is walkable (host::walkableMesh), so every write stays in the
// layer; the view has one.
void writeLoopUvs(const UvList& uvs, std::size_t entries, const host::MeshView& view);

}  // namespace sl::hair
