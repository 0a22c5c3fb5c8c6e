/*
 * Inverts the polygon-to-vertex table into one face list per vertex, in a single pass over the
 * corners.
 */
#include "hair/scalp/scalp_topology.h"

namespace sl::hair {

std::vector<std::vector<int>> vertexFaceLists(const ListTable<std::uint32_t>& polygons,
                                              std::size_t vertexCount) {
  std::vector<std::vector<int>> lists(vertexCount);
  for (std::size_t f = 0; f < polygons.size(); ++f) {
    for (std::uint32_t v : polygons[f]) {
      // Ascending f keeps each list sorted.
      if (v < vertexCount) lists[v].push_back(static_cast<int>(f));
    }
  }
  return lists;
}

}  // namespace sl::hair
