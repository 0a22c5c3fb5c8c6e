#include "mesh/mesh_rewrite.h"

#include <cstring>

#include "diagnostics/console.h"
#include "hair/output/mesh_writer.h"
#include "host/custom_data.h"
#include "host/mesh_view.h"

namespace sl::mesh {
namespace F = host::fields;
using host::Ref;

namespace {

constexpr char kFaceSelected = 1 << 0;

// Blender 3.4 and later keep face selection in a boolean attribute of its
// own, which only the host can add; 2.80 reads the face-selected bit, which
// 3.4 still carries and 4.0 has no record for.
void selectEveryPolygon(Ref<host::Mesh> mesh, const host::MeshView& view) {
  for (int p = 0; p < view.totpoly && view.polys; ++p) {
    const Ref<host::MPoly> poly = view.polys.at(p);
    poly.set(F::MPoly::flag, static_cast<char>(poly.get(F::MPoly::flag) | kFaceSelected));
  }
  if (!F::Mesh::pdata.present() || view.totpoly < 1) return;
  const host::addr_t selection = host::namedLayerData(mesh.sub(F::Mesh::pdata), host::LayerType::booleans, ".select_poly");
  if (selection == 0) {
    consolef("★★ .select_poly 二二 Ψ0\n");
    return;
  }
  std::memset(reinterpret_cast<void*>(selection), 1, static_cast<std::size_t>(view.totpoly));
}

}  // namespace

bool rewriteBuiltGeometry(hair::BuiltGeometry& g, Ref<host::Mesh> mesh, bool derive, bool selectAll) {
  if (derive || g.numberedRevision != g.polygons.revision()) hair::deriveEdges(g);
  const bool written = hair::writeMesh(
      mesh, {.vertices = g.vertices, .polygons = g.polygons, .cornerEdges = &g.cornerEdges, .edges = &g.edges});
  if (!written || !selectAll) return written;
  selectEveryPolygon(mesh, host::meshArrays(mesh));
  return true;
}

}  // namespace sl::mesh
