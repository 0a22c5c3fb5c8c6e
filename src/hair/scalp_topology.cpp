/*
 * Walks the host mesh's polygon and corner records once, appending each polygon's index to the
 * lists of its vertices.
 */
#include "hair/scalp_topology.h"

#include <algorithm>

namespace sl::hair {
namespace F = host::fields;
using host::Ref;

std::vector<std::vector<int>> vertexFaceLists(Ref<host::Mesh> mesh) {
  // A negative count becomes 0 here, as the size_t cast below would make it huge.
  const int vertexCount = std::max(0, mesh.get(F::Mesh::totvert));
  const int polyCount = std::max(0, mesh.get(F::Mesh::totpoly));
  const Ref<host::MPoly> polys(mesh.get(F::Mesh::mpoly));
  const Ref<host::MLoop> loops(mesh.get(F::Mesh::mloop));
  std::vector<std::vector<int>> lists(static_cast<std::size_t>(vertexCount));
  // Without either record array, every vertex still gets a list, left empty.
  for (int f = 0; f < polyCount && polys && loops; ++f) {
    const Ref<host::MPoly> poly = polys.at(f);
    const int start = poly.get(F::MPoly::loopstart);
    const int corners = poly.get(F::MPoly::totloop);
    for (int c = 0; c < corners; ++c) {
      const std::uint32_t v = loops.at(start + c).get(F::MLoop::v);
      if (v < lists.size()) lists[v].push_back(f);
    }
  }
  return lists;
}

}  // namespace sl::hair
