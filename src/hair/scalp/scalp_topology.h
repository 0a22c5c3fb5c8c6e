// Which polygons use each vertex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "hair/state/list_table.h"

namespace sl::hair {

// For every vertex below vertexCount, its polygons in polygon order (a
// polygon that uses a vertex twice is listed twice); corners naming no such
// vertex are skipped.
std::vector<std::vector<int>> vertexFaceLists(const ListTable<std::uint32_t>& polygons,
                                              std::size_t vertexCount);

}  // namespace sl::hair
