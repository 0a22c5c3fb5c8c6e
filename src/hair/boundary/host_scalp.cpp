/*
 * Copies a scalp object out of host records into a plain ScalpMesh. The vertex part comes first:
 * name, type, world matrix and, for a mesh object, positions. A full read then adds faces and
 * vertex groups from the walkable view of the mesh. Group weights become dense arrays, one value
 * per vertex, so later code can index them directly.
 */
#include "hair/boundary/host_scalp.h"

#include <cstring>

#include "hair/boundary/mesh_faces.h"
#include "hair/boundary/object_geometry.h"
#include "host/host_values.h"
#include "host/mesh_view.h"

namespace sl::hair {
namespace F = host::fields;
using host::Ref;

namespace {

// Names of objects and vertex groups lie in fixed fields: read within them,
// whether or not they hold a terminator.
constexpr std::size_t kNameRoom = 64;

// strnlen stops at 64 characters, so a name that fills its field without a terminator does not run
// into the bytes behind it.
std::string boundedName(const char* field) { return {field, strnlen(field, kNameRoom)}; }

void readPositions(ScalpMesh& out, Ref<host::Object> scalp, const host::MeshView& mesh) {
  const VertexPositions source(scalp, mesh);
  out.positions.resize(static_cast<std::size_t>(source.count()));
  for (int v = 0; v < source.count(); ++v) out.positions[static_cast<std::size_t>(v)] = source.position(v);
  // Compares addresses, not coordinates: when the positions were read from the mesh's own
  // vertices, a second copy would be the same, and basePositions stays empty. Otherwise it keeps
  // the mesh's own coordinates beside them.
  if (source.count() == 0 || source.at(0) == host::vertexCo(mesh, 0)) return;
  out.basePositions.resize(out.positions.size());
  for (int v = 0; v < source.count(); ++v) {
    const float* co = host::vertexCo(mesh, v);
    out.basePositions[static_cast<std::size_t>(v)] = {co[0], co[1], co[2]};
  }
}

void readFaces(ScalpMesh& out, const host::MeshView& mesh) {
  MeshFaces faces(mesh);
  out.key = faces.arrays().key;
  // The key is taken beforehand; the lists are then handed over, without a copy where MeshFaces
  // built them itself.
  faces.moveInto(out.faceOffsets, out.cornerVerts);
}

void readGroups(ScalpMesh& out, Ref<host::Object> scalp, const host::MeshView& mesh) {
  host::forEachInList<host::bDeformGroup>(host::vertexGroupsOf(scalp), [&](Ref<host::bDeformGroup> group) {
    out.groups.push_back({boundedName(group.ptr(F::bDeformGroup::name)), {}});
  });
  if (out.groups.empty()) return;
  // Vertices without an entry for a group weigh 0, also when the mesh has no weight records at
  // all.
  for (ScalpVertexGroup& group : out.groups) group.weights.assign(static_cast<std::size_t>(mesh.totvert), 0.0f);
  if (!mesh.dverts) return;
  for (int v = 0; v < mesh.totvert; ++v) {
    const Ref<host::MDeformVert> dvert = mesh.dverts.at(v);
    const Ref<host::MDeformWeight> entries(dvert.get(F::MDeformVert::dw));
    const int n = entries ? dvert.get(F::MDeformVert::totweight) : 0;
    for (int k = 0; k < n; ++k) {
      const int group = entries.at(k).get(F::MDeformWeight::def_nr);
      // def_nr is an index into the object's group list, in list order. Entries that point outside
      // it are skipped, and if a vertex names a group twice the later weight stands.
      if (group >= 0 && static_cast<std::size_t>(group) < out.groups.size())
        out.groups[static_cast<std::size_t>(group)].weights[static_cast<std::size_t>(v)] =
            entries.at(k).get(F::MDeformWeight::weight);
    }
  }
}

}  // namespace

ScalpMesh readScalpVertices(Ref<host::Object> scalp) {
  ScalpMesh out;
  out.name = boundedName(objectName(scalp));
  out.isMesh = scalp.get(F::Object::type) == host::kObjectMesh;
  out.world = worldMatrix(scalp);
  if (out.isMesh) readPositions(out, scalp, host::walkableMeshOf(scalp));
  return out;
}

ScalpMesh readScalp(Ref<host::Object> scalp) {
  ScalpMesh out = readScalpVertices(scalp);
  const host::MeshView mesh = host::walkableMeshOf(scalp);
  readFaces(out, mesh);
  readGroups(out, scalp, mesh);
  return out;
}

}  // namespace sl::hair
