// Pours a UV list into a host mesh's UV layer (Mesh.mloopuv).
#pragma once

#include <cstddef>

#include "hair/geometry/uv_list.h"
#include "host/mesh_view.h"

namespace sl::runtime {
class WorkerPool;
}

namespace sl::hair {

// Writes the lists of uvs from `from` up to `entries`, list p at polygon p's
// MPoly.loopstart, while each list has its polygon's MPoly.totloop corners;
// gives the first list that has not, or entries. The view is walkable
// (host::walkableMesh) and has a UV layer, so every write stays in it.
// With a pool the lists are written on its threads, when the polygons'
// corners follow each other through the loops (as the mesh writer lays them
// out), so that no two threads write one loop; the first misfit is the same.
std::size_t writeLoopUvs(const UvList& uvs, std::size_t from, std::size_t entries, const host::MeshView& view,
                         runtime::WorkerPool* pool = nullptr);

}  // namespace sl::hair
