#include "mesh/mesh_rewrite.h"

#include "hair/output/mesh_writer.h"
#include "host/mesh_view.h"

namespace sl::mesh {
namespace F = host::fields;
using host::Ref;

namespace {
constexpr char kFaceSelected = 1 << 0;
}  // namespace

bool rewriteBuiltGeometry(hair::BuiltGeometry& g, Ref<host::Mesh> mesh, bool derive, bool selectAll) {
  if (derive || g.numberedRevision != g.polygons.revision()) hair::deriveEdges(g);
  const bool written = hair::writeMesh(
      mesh, {.vertices = g.vertices, .polygons = g.polygons, .cornerEdges = &g.cornerEdges, .edges = &g.edges});
  if (!written || !selectAll) return written;
  const host::MeshView view = host::meshArrays(mesh);
  for (int p = 0; p < view.totpoly; ++p) {
    const Ref<host::MPoly> poly = view.polys.at(p);
    poly.set(F::MPoly::flag, static_cast<char>(poly.get(F::MPoly::flag) | kFaceSelected));
  }
  return true;
}

}  // namespace sl::mesh
