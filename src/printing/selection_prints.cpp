/*
 * Prints one selection value and x coordinate per vertex, then sets that value to 1 directly in
 * the mesh's layer data.
 */
#include "printing/selection_prints.h"

#include <cstdint>

#include "diagnostics/console.h"
#include "host/custom_data.h"
#include "host/mesh_view.h"

namespace sl::printing {
namespace F = host::fields;

void printAndSetVertexSelection(host::Ref<host::Object> object) {
  const host::MeshView mesh = host::walkableMeshOf(object);
  const host::Ref<host::Mesh> owner = host::meshOfObject(object);
  // Without a mesh, vertices or the named layer this stays null; the loop then prints 0 for each
  // vertex and writes nothing.
  auto* selected = owner && mesh.totvert > 0
                       ? reinterpret_cast<std::uint8_t*>(host::namedLayerData(
                             owner.sub(F::Mesh::vdata), host::LayerType::booleans, ".select_vert"))
                       : nullptr;
  for (int i = 0; i < mesh.totvert; ++i) {
    consolef("此点i旗%d %f\n", selected != nullptr ? int{selected[i]} : 0,
             static_cast<double>(host::vertexCo(mesh, i)[0]));
    if (selected != nullptr) selected[i] = 1;
  }
  consolef("%s", "－－－－－－－－－－－－－－－\n");
}

}  // namespace sl::printing
