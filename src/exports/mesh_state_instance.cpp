/*
 * Defines the one MeshQueryState object that the mesh exports use.
 */
#include "exports/mesh_state_instance.h"

namespace sl::mesh {

MeshQueryState meshQueryStateG;

}  // namespace sl::mesh
