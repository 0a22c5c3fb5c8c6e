// Strip output: counts, positions and centres of a mesh object, and the
// built geometry, UVs and material indices poured into the strip mesh.
#include "exports/exports.h"
#include "hair/strip_output.h"
#include "runtime/export_guard.h"
#include "runtime/report.h"

namespace {
using sl::host::Ref;
using Object = Ref<sl::host::Object>;
using Mesh = Ref<sl::host::Mesh>;
}  // namespace

SL_EXPORT std::int32_t iVertNum凸(std::uint64_t object) { return sl::hair::meshVertexCount(Object(object)); }

SL_EXPORT std::int32_t iPolyNum凸(std::uint64_t object) { return sl::hair::meshPolygonCount(Object(object)); }

SL_EXPORT void Lf3_co(const float* positions, std::uint64_t object) {
  sl::hair::writePositions(Object(object), positions, sl::hair::kEveryVertex);
}

SL_EXPORT std::int32_t Lf3_oCoSafe(const float* positions, std::int32_t count, std::uint64_t object) {
  return sl::hair::writePositions(Object(object), positions, count);
}

SL_EXPORT void mp_Lf3(std::uint64_t object, float* centres, std::int32_t world, std::int32_t triangles) {
  sl::guardedExport(SL_U8("mp_Lf3"), [&] {
    sl::hair::writePolygonCentres(Object(object), centres, sl::flagSet(world), sl::flagSet(triangles));
  });
}

SL_EXPORT void mp_Ψ2f(std::uint64_t object, std::int32_t fanTriangles, const std::uint64_t* records) {
  sl::guardedExport(SL_U8("mp_Ψ2f"), [&] { sl::hair::writeCentreRecords(Object(object), sl::flagSet(fanTriangles), records); });
}

// Nothing in the library gathers the per-vertex deform weights this export
// would write back, so it has none to write.
SL_EXPORT std::int32_t VM_oDg(std::uint64_t) { return 0; }

SL_EXPORT std::uint64_t oΔ另1物体指针(std::uint64_t object) { return sl::hair::otherObjectAddress(Object(object)); }

SL_EXPORT void Δ应用点线面(std::uint64_t, std::uint64_t mesh) {
  sl::guardedExport(SL_U8("Δ应用点线面"), [&] { sl::hair::applyBuiltGeometry(Mesh(mesh)); });
}

SL_EXPORT void SetUV(std::uint64_t mesh, std::uint64_t uvSource) {
  sl::guardedExport("SetUV", [&] { sl::hair::setUV(Mesh(mesh), reinterpret_cast<const sl::hair::UvList*>(uvSource)); });
}

SL_EXPORT float fΔ1毛累长LIB(std::uint64_t particle, float* positions) {
  return sl::hair::hairLength(Ref<sl::host::ParticleData>(particle), positions);
}

SL_EXPORT void Δ创建渐变材质(std::uint64_t, std::uint64_t object, std::int32_t hairCount, std::uint64_t) {
  sl::hair::applyMaterialIndices(Object(object), hairCount);
}
