// Mesh queries: counts, positions and the matrix of a mesh object, UVs
// loaded back, fan-triangle centres and normals, the built geometry poured
// again, and the working buffers given back.
#include <optional>

#include "diagnostics/report.h"
#include "host/host_values.h"
#include "exports/exports.h"
#include "exports/hair_state_instance.h"
#include "exports/mesh_checks.h"
#include "exports/mesh_state_instance.h"
#include "mesh/fan_faces.h"
#include "mesh/mesh_queries.h"
#include "mesh/mesh_rewrite.h"
#include "mesh/uv_loading.h"
#include "mesh/working_buffers.h"
#include "runtime/export_guard.h"

namespace {
using sl::host::Ref;
using Object = Ref<sl::host::Object>;
using Mesh = Ref<sl::host::Mesh>;
using sl::hair::hairStateG;
using sl::mesh::meshQueryStateG;
// The mesh macros and their reports take the source name from this constant.
constexpr char kSourceLabel[] = "exports/mesh_query_exports.cpp";
constexpr char kNoObject[] = "o 二二 Ψ0";
constexpr char kNoMesh[] = "me 二二 Ψ0";
constexpr char kNoOutput[] = "Lf 二二 Ψ0";

// The mesh of a mesh object, whole for the part the export walks: an object
// without one, or a mesh whose counts and arrays disagree there, is reported
// and gives none, so that no caller array sized from its counts is written.
std::optional<sl::host::MeshView> wholeMesh(Object object, const char* function,
                                            sl::host::MeshWalk walk = sl::host::MeshWalk::faces) {
  // Must come before meshOfObject, which is asked for a mesh once the object is known to have one.
  if (!SL_MESH_OBJECT_GIVEN(object, function)) return std::nullopt;
  // The walk names the parts of the mesh the caller will read, so a fault is looked for there; an
  // export that reads more must ask for a wider walk.
  const sl::host::CheckedMesh mesh = sl::host::checkMesh(sl::host::meshOfObject(object), walk);
  if (mesh.fault != nullptr) {
    SL_REPORT(function, "__", "◆", mesh.fault);
    // Unlike reportMeshDamage, which gives the usable part, a fault here gives no view at all.
    return std::nullopt;
  }
  return mesh.view;
}
}  // namespace

SL_EXPORT std::int32_t i面数(std::uint64_t object) {
  const char* function = SL_U8("i面数");
  if (!SL_RECORD_GIVEN(object, function, kNoObject)) return -1;
  return sl::guardedExport(function, -1, [&] {
    // Another object type gives -1 without a report. It has to be sorted out here, before the mesh
    // test below, which reports what it rejects.
    if (Object(object).get(sl::host::fields::Object::type) != sl::host::kObjectMesh) return -1;
    // The count alone: no array of the mesh is read.
    if (!SL_MESH_OBJECT_GIVEN(Object(object), function)) return -1;
    // The stored count is returned as it stands, so a mesh with no polygons gives 0, distinct from
    // the -1 of the cases above.
    return sl::host::meshOfObject(Object(object)).get(sl::host::fields::Mesh::totpoly);
  });
}

SL_EXPORT std::int32_t i三角面数(std::uint64_t object) {
  const char* function = SL_U8("i三角面数");
  // The neutral value is 0 here, not the -1 of i面数, so no triangles and no usable mesh look the
  // same to the caller.
  if (!SL_RECORD_GIVEN(object, function, kNoObject)) return 0;
  return sl::guardedExport(function, 0, [&] {
    // Counting needs the polygons alone, so the narrower walk is asked for and a fault outside it
    // does not cost the caller the count.
    const auto mesh = wholeMesh(Object(object), function, sl::host::MeshWalk::polygons);
    return mesh ? sl::mesh::fanTriangleCount(*mesh) : 0;
  });
}

// The output is a bare pointer with no length, so the caller must size it from the mesh's vertex
// count beforehand.
SL_EXPORT void mv_Lf3(std::uint64_t object, std::int32_t world, float* out) {
  const char* function = "mv_Lf3";
  if (!SL_RECORD_GIVEN(object, function, kNoObject) || !SL_RECORD_GIVEN(out, function, kNoOutput)) return;
  sl::guardedExport(function, [&] {
    // With no whole mesh the output is left as the caller had it, and nothing but the report tells
    // of it.
    if (const auto mesh = wholeMesh(Object(object), function, sl::host::MeshWalk::vertices)) {
      sl::mesh::writeVertexPositions(Object(object), *mesh, out, sl::flagSet(world));
    }
  });
}

// The first argument points to a cell that holds the object's address; it is not the address
// itself.
SL_EXPORT void o_f16(const std::uint64_t* cell, float* out) {
  const char* function = "o_f16";
  // The order matters: *cell is read after cell itself has passed, because || stops at the first
  // failed test.
  if (!SL_RECORD_GIVEN(cell, function, "Ψo 二二 Ψ0") || !SL_RECORD_GIVEN(*cell, function, kNoObject) ||
      !SL_RECORD_GIVEN(out, function, kNoOutput)) {
    return;
  }
  sl::guardedExport(function, [&] { sl::mesh::copyWorldMatrix(Object(*cell), out); });
}

SL_EXPORT void Δ合并物体增加点数(std::uint64_t object, std::int32_t copies, std::int32_t* vertices, std::int32_t* edges,
                            std::int32_t* loops, std::int32_t* polygons) {
  const char* function = SL_U8("Δ合并物体增加点数");
  if (!SL_RECORD_GIVEN(object, function, kNoObject)) return;
  // The four outputs are tested together and share one report, so the message does not tell which
  // was missing.
  if (vertices == nullptr || edges == nullptr || loops == nullptr || polygons == nullptr) {
    SL_REPORT(function, "__", "◆", "i 二二 Ψ0");
    return;
  }
  sl::guardedExport(function, [&] {
    // Edges are among the totals, so the walk has to cover them along with the faces.
    const auto mesh = wholeMesh(Object(object), function, sl::host::MeshWalk::facesAndEdges);
    if (!mesh) return;
    // An empty result stands for the overflow reported below. By that condition, 3 copies of
    // 1,000,000,000 elements add (3-1) times that, 2,000,000,000, which is within INT_MAX
    // (2,147,483,647), while 4 copies add 3,000,000,000 and are refused.
    const auto counts = sl::mesh::mergeCounts(*mesh, copies);
    if (!counts) {
      // Returning here leaves all four outputs untouched, so the caller does not see some totals
      // without the others.
      SL_REPORT(function, "__", "◆", "(n-1)*me->tot > INT_MAX");
      return;
    }
    *vertices = counts->vertices;
    *edges = counts->edges;
    *loops = counts->loops;
    *polygons = counts->polygons;
  });
}

// Takes the mesh itself, not its object, so the object test of wholeMesh does not apply and the
// mesh is checked directly.
SL_EXPORT void GetUV(std::uint64_t mesh, std::int32_t fan) {
  const char* function = "GetUV";
  if (!SL_RECORD_GIVEN(mesh, function, kNoMesh)) return;
  sl::guardedExport(function, [&] {
    // The polygons and their corner range are read, not the corners'
    // vertices; damage there is reported and leaves both lists empty.
    const sl::host::CheckedMesh checked = sl::host::checkMesh(Mesh(mesh), sl::host::MeshWalk::corners);
    // The fault is reported but the call goes on, since returning here would leave the lists of an
    // earlier mesh in place.
    if (checked.fault != nullptr) SL_REPORT(function, "__", "◆", checked.fault);
    const sl::host::MeshView view = checked.fault == nullptr ? checked.view : sl::host::MeshView{};
    // The UV list belongs to the hair state and the corner numbers to the mesh query state; both
    // are refilled in one call so that they describe the same mesh.
    sl::mesh::loadUvList(hairStateG.uvListG, meshQueryStateG.cornerIndices, view, sl::flagSet(fan));
  });
}

// The unnamed parameter is ignored and keeps the two output pointers in their places.
SL_EXPORT void ΔΔΔ收集面丅丄(std::uint64_t object, std::int32_t store, std::int32_t world, std::uint64_t,
                           float* centres, float* normals) {
  const char* function = SL_U8("ΔΔΔ收集面丅丄");
  if (!SL_RECORD_GIVEN(object, function, kNoObject) || !SL_RECORD_GIVEN(centres, function, kNoOutput) ||
      !SL_RECORD_GIVEN(normals, function, kNoOutput)) {
    return;
  }
  sl::guardedExport(function, [&] {
    // The default walk, faces, applies here.
    const auto mesh = wholeMesh(Object(object), function);
    if (!mesh) return;
    // The braces bind the two hair state members and the mesh state in the order of the callee's
    // fields. Centres and normals are both float pointers, so swapping them would compile and
    // exchange the results.
    sl::mesh::collectFanFaces({hairStateG.geometryG, hairStateG.scalpFacesG, meshQueryStateG}, Object(object), *mesh,
                              sl::flagSet(store), sl::flagSet(world), {centres, normals});
  });
}

// The third and fourth arguments are ignored, and select is the fifth.
SL_EXPORT void 重属性网(std::uint64_t mesh, std::int32_t derive, std::uint64_t, std::uint64_t, std::int32_t select) {
  const char* function = SL_U8("重属性网");
  if (!SL_RECORD_GIVEN(mesh, function, kNoMesh)) return;
  sl::guardedExport(function, [&] {
    // The geometry comes from hairStateG and the mesh is its target, so the result depends on what
    // earlier calls left in that state.
    sl::mesh::rewriteBuiltGeometry(hairStateG.geometryG, Mesh(mesh), sl::flagSet(derive), sl::flagSet(select));
  });
}

SL_EXPORT void 凵meshG凸() {
  // Both states are handed over because the working buffers are spread across them. Addresses into
  // those buffers must not be used after this call.
  sl::guardedExport(SL_U8("凵meshG凸"), [] { sl::mesh::releaseWorkingBuffers(hairStateG, meshQueryStateG); });
}
