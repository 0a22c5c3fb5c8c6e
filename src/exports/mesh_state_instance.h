// The mesh queries' process-wide state: corner numbers, kept face tables and
// the polygon buffer's source. The exports hand it to the mesh code.
#pragma once

#include "mesh/mesh_state.h"

namespace sl::mesh {

extern MeshQueryState meshQueryStateG;

}  // namespace sl::mesh
