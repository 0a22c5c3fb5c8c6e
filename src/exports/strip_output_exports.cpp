// Strip output: counts, positions and centres of a mesh object, and the
// built geometry, UVs and material indices poured into the strip mesh.
#include "diagnostics/report.h"
#include "exports/exports.h"
#include "exports/hair_state_instance.h"
#include "exports/mesh_checks.h"
#include "exports/worker_pool_instance.h"
#include "hair/output/strip_output.h"
#include "runtime/export_guard.h"

namespace {
using sl::host::Ref;
using Object = Ref<sl::host::Object>;
using Mesh = Ref<sl::host::Mesh>;
using sl::hair::hairStateG;
constexpr char kSourceLabel[] = "exports/strip_output_exports.cpp";
constexpr char kNoObject[] = "o 二二 Ψ0";
constexpr char kNoMesh[] = "me 二二 Ψ0";
// Also the text for a null centres array in mp_Lf3, so the message names the kind of array and not
// the parameter.
constexpr char kNoPositions[] = "Lf3 二二 Ψ0";

// The mesh exports work on a mesh object only; a damaged mesh is named once
// here, and its readers take the part of it they can walk, which this gives.
sl::WalkableMesh meshObjectReady(std::uint64_t object, const char* function) {
  // An object that is not a mesh gives an empty result, which the callers test before they touch
  // any mesh data.
  if (!SL_MESH_OBJECT_GIVEN(Object(object), function)) return std::nullopt;
  // Callers work from this returned view and not from the mesh record's own counts, which on a
  // damaged mesh may reach past what can be walked.
  return SL_REPORT_MESH_DAMAGE(sl::host::meshOfObject(Object(object)), function);
}

}  // namespace

// The count is that of the walkable part, so a damaged mesh can give fewer vertices than its
// record claims. A result of 0 may mean an empty mesh, a null or non-mesh object, or a failed
// call.
SL_EXPORT std::int32_t iVertNum凸(std::uint64_t object) {
  const char* function = SL_U8("iVertNum凸");
  if (!SL_RECORD_GIVEN(object, function, kNoObject)) return 0;
  return sl::guardedExport(function, 0, [&] {
    // The mesh is first read here, inside the guard; only the null test runs before it.
    const sl::WalkableMesh walkable = meshObjectReady(object, function);
    return walkable ? walkable->totvert : 0;
  });
}

// Counts polygons of the walkable part, with the same meanings of 0 as iVertNum凸.
SL_EXPORT std::int32_t iPolyNum凸(std::uint64_t object) {
  const char* function = SL_U8("iPolyNum凸");
  if (!SL_RECORD_GIVEN(object, function, kNoObject)) return 0;
  return sl::guardedExport(function, 0, [&] {
    const sl::WalkableMesh walkable = meshObjectReady(object, function);
    return walkable ? walkable->totpoly : 0;
  });
}

// Takes no count from the caller, so the array has to hold a position for every vertex being
// written; Lf3_oCoSafe is the variant that is told the array's count.
SL_EXPORT void Lf3_co(const float* positions, std::uint64_t object) {
  const char* function = "Lf3_co";
  // The array is tested before the object, so when both are null only the array is named in the
  // report.
  if (!SL_RECORD_GIVEN(positions, function, kNoPositions) || !SL_RECORD_GIVEN(object, function, kNoObject)) return;
  sl::guardedExport(function, [&] {
    if (const sl::WalkableMesh walkable = meshObjectReady(object, function))
      sl::hair::writePositions(Object(object), *walkable, positions, sl::hair::kEveryVertex);
  });
}

// Does the same write as Lf3_co with the caller's count in place of kEveryVertex, and hands back
// what writePositions returns. A null argument or a non-mesh object gives 0.
SL_EXPORT std::int32_t Lf3_oCoSafe(const float* positions, std::int32_t count, std::uint64_t object) {
  const char* function = "Lf3_oCoSafe";
  if (!SL_RECORD_GIVEN(positions, function, kNoPositions) || !SL_RECORD_GIVEN(object, function, kNoObject)) return 0;
  return sl::guardedExport(function, 0, [&] {
    const sl::WalkableMesh walkable = meshObjectReady(object, function);
    return walkable ? sl::hair::writePositions(Object(object), *walkable, positions, count) : 0;
  });
}

// Besides the mesh, the writer is given hairStateG.geometryG, the same geometry that mp_Ψ2f and
// Δ应用点线面 use, so a change to that state reaches all three.
SL_EXPORT void mp_Lf3(std::uint64_t object, float* centres, std::int32_t world, std::int32_t triangles) {
  const char* function = "mp_Lf3";
  if (!SL_RECORD_GIVEN(centres, function, kNoPositions) || !SL_RECORD_GIVEN(object, function, kNoObject)) return;
  sl::guardedExport(function, [&] {
    if (const sl::WalkableMesh walkable = meshObjectReady(object, function))
      sl::hair::writePolygonCentres(hairStateG.geometryG, Object(object), *walkable, centres, sl::flagSet(world),
                                    sl::flagSet(triangles));
  });
}

// Arguments are ordered differently from mp_Lf3: the fan flag comes second and the array last. The
// array is const here, so its 64-bit values are read and not replaced through this pointer.
SL_EXPORT void mp_Ψ2f(std::uint64_t object, std::int32_t fanTriangles, const std::uint64_t* records) {
  const char* function = SL_U8("mp_Ψ2f");
  if (!SL_RECORD_GIVEN(records, function, "Ψ2f 二二 Ψ0") || !SL_RECORD_GIVEN(object, function, kNoObject)) return;
  sl::guardedExport(function, [&] {
    if (const sl::WalkableMesh walkable = meshObjectReady(object, function))
      sl::hair::writeCentreRecords(hairStateG.geometryG, Object(object), *walkable, sl::flagSet(fanTriangles),
                                   records);
  });
}

// Nothing in the library gathers the per-vertex deform weights this export
// would write back, so it has none to write.
SL_EXPORT std::int32_t VM_oDg(std::uint64_t) { return 0; }

SL_EXPORT std::uint64_t oΔ另1物体指针(std::uint64_t object) {
  const char* function = SL_U8("oΔ另1物体指针");
  if (!SL_RECORD_GIVEN(object, function, kNoObject)) return 0;
  // The fallback is spelled as a 64-bit zero to match the address the lambda gives; a plain 0
  // would be an int.
  return sl::guardedExport(function, std::uint64_t{0}, [&] { return sl::hair::otherObjectAddress(Object(object)); });
}

// Pours what hairStateG holds into the mesh, so the strip build that fills that state has to come
// first. The second argument is the address of a mesh record, not of an object, and the first is
// ignored.
SL_EXPORT void Δ应用点线面(std::uint64_t, std::uint64_t mesh) {
  const char* function = SL_U8("Δ应用点线面");
  if (!SL_RECORD_GIVEN(mesh, function, kNoMesh)) return;
  sl::guardedExport(function, [&] { sl::hair::applyBuiltGeometry(hairStateG.geometryG, Mesh(mesh), &sl::runtime::workerPoolG()); });
}

SL_EXPORT void SetUV(std::uint64_t mesh, std::uint64_t uvSource) {
  const char* function = "SetUV";
  if (!SL_RECORD_GIVEN(mesh, function, kNoMesh)) return;
  sl::guardedExport(function, [&] {
    // The caller passes the mesh record itself, so the object test in meshObjectReady does not
    // apply and the damage check is called directly.
    const sl::host::MeshView walkable = SL_REPORT_MESH_DAMAGE(Mesh(mesh), function);
    // uvSource is an address carried as an integer; 0 reaches setUV as a null list, alongside the
    // library's own uvListG.
    sl::hair::setUV(hairStateG.uvListG, walkable, reinterpret_cast<const sl::hair::UvList*>(uvSource),
                    &sl::runtime::workerPoolG());
  });
}

// The positions array is required even by a caller who wants only the length. A result of 0 can be
// a real length, a null argument or a failed call.
SL_EXPORT float fΔ1毛累长LIB(std::uint64_t particle, float* positions) {
  const char* function = SL_U8("fΔ1毛累长LIB");
  if (!SL_RECORD_GIVEN(positions, function, kNoPositions) || !SL_RECORD_GIVEN(particle, function, "pd 二二 Ψ0")) {
    return 0.0f;
  }
  return sl::guardedExport(function, 0.0f,
                           [&] { return sl::hair::hairLength(Ref<sl::host::ParticleData>(particle), positions); });
}

// Only material indices are applied here, taken from two lists in hairStateG, so those must be
// filled beforehand. The hair count comes from the caller, and the first and last arguments are
// ignored.
SL_EXPORT void Δ创建渐变材质(std::uint64_t, std::uint64_t object, std::int32_t hairCount, std::uint64_t) {
  const char* function = SL_U8("Δ创建渐变材质");
  if (!SL_RECORD_GIVEN(object, function, kNoObject)) return;
  sl::guardedExport(function, [&] {
    if (const sl::WalkableMesh walkable = meshObjectReady(object, function))
      sl::hair::applyMaterialIndices(hairStateG.materialIndexG, hairStateG.hairPolygonsG, *walkable, hairCount);
  });
}
