// Which polygons of the scalp use each vertex.
#pragma once

#include <vector>

#include "host/records.h"

namespace sl::hair {

// For every vertex of the mesh, its polygons in mesh order (a polygon that
// uses a vertex twice is listed twice). Corners naming no vertex are skipped.
std::vector<std::vector<int>> vertexFaceLists(host::Ref<host::Mesh> mesh);

}  // namespace sl::hair
