// Gives back the storage of the strip generator's shared working sequences
// and of the mesh queries' tables, for the add-on to call when it is done
// with strips for a while.
#pragma once

#include "hair/state/hair_state.h"
#include "mesh/mesh_state.h"

namespace sl::mesh {

// Empties, storage included: the built geometry (vertices, polygons, fan
// triangles, edges, corner edges), the UV list, the corner index table, the
// scalp face tables, the kept face tables and the scalp's vertex weights.
// The per-system tables and the face-ignore mask are results that later
// calls read, and stay.
void releaseWorkingBuffers(hair::HairState& hair, MeshQueryState& mesh);

}  // namespace sl::mesh
