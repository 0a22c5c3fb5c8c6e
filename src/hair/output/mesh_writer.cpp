#include "hair/output/mesh_writer.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "diagnostics/report.h"
#include "hair/output/strip_output.h"
#include "host/mesh_view.h"

namespace sl::hair {
namespace F = host::fields;
using host::Ref;

namespace {

constexpr char kSourceLabel[] = "BlenderLib/mesh/ZOZA_mesh集";

bool holds(std::int32_t hostCount, std::size_t n) { return hostCount >= 0 && static_cast<std::size_t>(hostCount) == n; }

// The host keeps a null array only for no elements.
template <class Rec>
bool present(Ref<Rec> array, std::size_t n) {
  return n == 0 || array;
}

bool withEdges(const MeshWrite& write) { return write.cornerEdges != nullptr && write.edges != nullptr; }

bool allBelow(std::span<const std::uint32_t> indices, std::size_t limit) {
  return std::ranges::all_of(indices, [limit](std::uint32_t i) { return i < limit; });
}

bool allBelow(const EdgePairs& edges, std::size_t limit) {
  return std::ranges::all_of(edges, [limit](const auto& edge) { return allBelow(edge, limit); });
}

bool sameShape(const PolygonLists& a, const PolygonLists& b) {
  return std::ranges::equal(a, b, [](const auto& x, const auto& y) { return x.size() == y.size(); });
}

// Why the buffers cannot go into the mesh, as the condition its report
// names; null when they fit. Edge buffers are checked as well as sized since
// a mesh reload may have replaced the polygons they were derived from.
const char* misfit(const host::MeshView& mesh, const MeshWrite& write) {
  const std::size_t vertices = write.vertices.size();
  const std::size_t polygons = write.polygons.size();
  const std::size_t loops = write.polygons.items().size();
  if (!holds(mesh.totvert, vertices)) return "me->totvert != vertices";
  // Settings that are finite but huge can still overflow a position; the
  // host mesh never receives one.
  if (!std::ranges::all_of(write.vertices, isFinite)) return "vertex 非有限 (NaN/inf)";
  if (!present(mesh.verts, vertices)) return "me->mvert 二二 Ψ0";
  if (!holds(mesh.totpoly, polygons)) return "me->totpoly != polygons";
  if (!present(mesh.polys, polygons)) return "me->mpoly 二二 Ψ0";
  if (!holds(mesh.totloop, loops)) return "me->totloop != loops";
  if (!present(mesh.loops, loops)) return "me->mloop 二二 Ψ0";
  if (!allBelow(write.polygons.items(), vertices)) return "polygon vertex >= vertices";
  if (write.materialIndices != nullptr && write.materialIndices->size() != polygons) return "materials != polygons";
  if (!withEdges(write)) return nullptr;
  const std::size_t edges = write.edges->size();
  if (!holds(mesh.totedge, edges)) return "me->totedge != edges";
  if (!present(mesh.edges, edges)) return "me->medge 二二 Ψ0";
  if (!sameShape(*write.cornerEdges, write.polygons)) return "corner edges != polygon corners";
  if (!allBelow(write.cornerEdges->items(), edges)) return "corner edge >= edges";
  if (!allBelow(*write.edges, vertices)) return "edge vertex >= vertices";
  return nullptr;
}

void writeVertices(const host::MeshView& mesh, const std::vector<float3>& vertices) {
  const Ref<host::MVert> verts = mesh.verts;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    float* co = verts.at(i).ptr(F::MVert::co);
    co[0] = vertices[i].x;
    co[1] = vertices[i].y;
    co[2] = vertices[i].z;
  }
}

void writeEdges(const host::MeshView& mesh, const EdgePairs& edges) {
  const Ref<host::MEdge> records = mesh.edges;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    records.at(i).set(F::MEdge::v1, edges[i][0]);
    records.at(i).set(F::MEdge::v2, edges[i][1]);
  }
}

void writePolygons(const host::MeshView& mesh, const MeshWrite& write) {
  const Ref<host::MPoly> polys = mesh.polys;
  const Ref<host::MLoop> loops = mesh.loops;
  std::int32_t loopstart = 0;
  for (std::size_t p = 0; p < write.polygons.size(); ++p) {
    const std::span<const std::uint32_t> corners = write.polygons[p];
    const std::span<const std::uint32_t> cornerEdges =
        withEdges(write) ? (*write.cornerEdges)[p] : std::span<const std::uint32_t>{};
    const auto size = static_cast<std::int32_t>(corners.size());
    const Ref<host::MPoly> poly = polys.at(p);
    poly.set(F::MPoly::loopstart, loopstart);
    poly.set(F::MPoly::totloop, size);
    if (write.materialIndices != nullptr) {
      poly.set(F::MPoly::mat_nr, static_cast<std::int16_t>((*write.materialIndices)[p]));
    }
    for (std::int32_t c = 0; c < size; ++c) {
      const Ref<host::MLoop> loop = loops.at(loopstart + c);
      loop.set(F::MLoop::v, corners[static_cast<std::size_t>(c)]);
      if (!cornerEdges.empty()) loop.set(F::MLoop::e, cornerEdges[static_cast<std::size_t>(c)]);
    }
    loopstart += size;
  }
}

// The legacy tessellated faces no longer describe the mesh. Blender 3.4
// keeps none outside file reading, so there is nothing to drop there.
void dropLegacyFaces(Ref<host::Mesh> mesh) {
  if (!F::Mesh::mface.present()) return;
  mesh.set(F::Mesh::mface, host::addr_t{0});
  mesh.set(F::Mesh::mtface, host::addr_t{0});
  mesh.set(F::Mesh::tface, host::addr_t{0});
  mesh.set(F::Mesh::mcol, host::addr_t{0});
  mesh.set(F::Mesh::texcomesh, host::addr_t{0});
  mesh.set(F::Mesh::totface, std::int32_t{0});
}

}  // namespace

bool writeMesh(Ref<host::Mesh> mesh, const MeshWrite& write) {
  // The counts already equal the buffers' sizes once they fit, so they are
  // left as the add-on set them.
  // The writer overwrites what the polygons and loops hold, so it takes the
  // arrays as they stand and checks only that they have the written sizes.
  const host::MeshView arrays = host::meshArrays(mesh);
  const char* condition = mesh ? misfit(arrays, write) : "me 二二 Ψ0";
  if (condition != nullptr) {
    SL_REPORT(SL_U8("writeMesh"), "__", "◆", condition);
    return false;
  }
  writeVertices(arrays, write.vertices);
  if (withEdges(write)) writeEdges(arrays, *write.edges);
  writePolygons(arrays, write);
  if (write.uvList != nullptr && write.uvSource != nullptr) {
    setUV(*write.uvList, host::walkableMesh(mesh), write.uvSource);
  }
  dropLegacyFaces(mesh);
  return true;
}

}  // namespace sl::hair
