// Hair records, strand tables, weights and counts. A missing scalp or
// particle system is reported and the export gives its neutral value; a
// missing settings holder reads every setting as missing; a damaged scalp
// mesh is reported once and read as one without polygons.
#include "diagnostics/report.h"
#include "exports/exports.h"
#include "exports/hair_state_instance.h"
#include "exports/hair_sources.h"
#include "exports/mesh_checks.h"
#include "exports/worker_pool_instance.h"
#include "hair/boundary/host_scalp.h"
#include "hair/boundary/host_settings.h"
#include "hair/counts/point_counts.h"
#include "hair/strands/hair_records.h"
#include "hair/strands/strand_table.h"
#include "hair/weights/hair_weights.h"
#include "runtime/export_guard.h"

namespace {
using sl::host::Ref;
using Object = Ref<sl::host::Object>;
using System = Ref<sl::host::ParticleSystem>;
using sl::hair::hairStateG;
// SL_REPORT_SCALP_DAMAGE expands to this name and to the line it stands on, so the constant must
// be in scope wherever the macro is used.
constexpr char kSourceLabel[] = "exports/hair_exports.cpp";
constexpr char kNoScalp[] = "o 二二 Ψ0";
constexpr char kNoSystem[] = "psys 二二 NULL";

// The three weight exports: one routine, its setting and table by kind.
void hairWeights(sl::hair::HairWeightKind kind, const char* function, std::uint64_t scalp, std::uint64_t holder,
                 std::uint64_t system, std::int32_t power) {
  // The tests run left to right and || stops at the first that fails, so a call missing both
  // records is reported for the scalp alone. The holder is let through, because a missing one has
  // a meaning of its own.
  if (!SL_RECORD_GIVEN(scalp, function, kNoScalp) || !SL_RECORD_GIVEN(system, function, kNoSystem)) return;
  sl::guardedExport(function, [&] {
    // Damage is reported before the weights are computed, and the check gives nothing back, so a
    // damaged scalp does not end the call. The line reported is this one for all three weight
    // exports; the function name is what tells them apart.
    SL_REPORT_SCALP_DAMAGE(Object(scalp), function);
    // The wrappers built here are temporaries that live until the end of this statement. For a
    // particle system record the HairSource reference points into the HairSourceAt temporary, so
    // it must not be kept in the state past the call.
    sl::hair::computeHairWeights(hairStateG, sl::runtime::workerPoolG(), kind, sl::hair::HostScalp(Object(scalp)), sl::hair::HostSettings(Object(holder)).group(), sl::hair::HairSourceAt(system), power);
  });
}
}  // namespace

// Nothing is returned, so a caller cannot tell from the call itself whether the state was bound.
SL_EXPORT void Δinit状态发0(std::uint64_t holder, std::uint64_t system) {
  const char* function = SL_U8("Δinit状态发0");
  if (!SL_RECORD_GIVEN(system, function, kNoSystem)) return;
  // The address may be a particle system record or one of the library's own curves sources;
  // HairSourceAt decides which, and the callee sees a HairSource either way.
  sl::guardedExport(function, [&] { sl::hair::bindSystemState(hairStateG, sl::hair::HostSettings(Object(holder)).group(), sl::hair::HairSourceAt(system)); });
}

// Gives the address of the hair that loadHair refers to, not a copy, so what the caller reads
// through it depends on that object staying in place.
SL_EXPORT std::uint64_t Δ凷V发(std::uint64_t system) {
  return sl::guardedExport(SL_U8("Δ凷V发"), std::uint64_t{0}, [&] {
    // The neutral value is spelled std::uint64_t{0} to have the same type as this address; a bare
    // 0 would be an int.
    return reinterpret_cast<std::uint64_t>(&sl::hair::loadHair(hairStateG, sl::hair::HairSourceAt(system), &sl::runtime::workerPoolG()));
  });
}

SL_EXPORT std::int32_t bΔ空头发G() {
  // The neutral value is 1, the same as a true answer, so a caller left without an answer takes
  // the hair to be empty and does not go on to read it.
  return sl::guardedExport(SL_U8("bΔ空头发G"), 1, [] { return sl::hair::currentHairEmpty(hairStateG) ? 1 : 0; });
}

SL_EXPORT std::int32_t iΔ多少根毛卩(std::uint64_t system, std::int32_t withChildren) {
  const char* function = SL_U8("iΔ多少根毛卩");
  // A missing system counts as no hairs, so 0 alone does not tell an empty system from an absent
  // one.
  if (!SL_RECORD_GIVEN(system, function, kNoSystem)) return 0;
  return sl::guardedExport(function, 0,
                           [&] { return sl::hair::hairCount(hairStateG, sl::hair::HairSourceAt(system), sl::flagSet(withChildren)); });
}

// The address goes on as a plain number. No HairSourceAt is built here, so this function consults
// neither the curves sources nor a host record.
SL_EXPORT void Δ〇G(std::uint64_t system) {
  sl::guardedExport(SL_U8("Δ〇G"), [&] { sl::hair::resetSystem(hairStateG, system); });
}

// Hands over hairStateG alone. The curves sources sit in a separate map in hair_sources.cpp and
// have their own release call.
SL_EXPORT void Δ灬G() {
  sl::guardedExport(SL_U8("Δ灬G"), [] { sl::hair::dropAll(hairStateG); });
}

SL_EXPORT float fΔ创建粒子毛发1(std::uint64_t holder, std::uint64_t system) {
  // The same -1 serves a missing system and the guard's neutral value, so the caller has one value
  // to test for both.
  if (!SL_RECORD_GIVEN(system, SL_U8("fΔ创建粒子毛发1"), kNoSystem)) return -1.0f;
  return sl::guardedExport(SL_U8("fΔ创建粒子毛发1"), -1.0f,
                           [&] { return sl::hair::buildStrandTable(hairStateG, sl::hair::HostSettings(Object(holder)).group(), sl::hair::HairSourceAt(system), &sl::runtime::workerPoolG()); });
}

// This and the two exports after it differ in the kind and in the name they pass. The name has to
// be the export's own, since the shared routine puts it in its reports.
SL_EXPORT void ΔΔ毛发权seg(std::uint64_t scalp, std::uint64_t holder, std::uint64_t system, std::int32_t power) {
  hairWeights(sl::hair::HairWeightKind::segments, SL_U8("ΔΔ毛发权seg"), scalp, holder, system, power);
}

SL_EXPORT void ΔΔ毛发权栋数(std::uint64_t scalp, std::uint64_t holder, std::uint64_t system, std::int32_t power) {
  hairWeights(sl::hair::HairWeightKind::columns, SL_U8("ΔΔ毛发权栋数"), scalp, holder, system, power);
}

SL_EXPORT void ΔΔ毛发权三角形(std::uint64_t scalp, std::uint64_t holder, std::uint64_t system, std::int32_t power) {
  hairWeights(sl::hair::HairWeightKind::triangles, SL_U8("ΔΔ毛发权三角形"), scalp, holder, system, power);
}

SL_EXPORT std::int32_t iΔΔ权重面ξ忽略(std::uint64_t scalp, const char* groupName) {
  const char* function = SL_U8("iΔΔ权重面ξ忽略");
  // -1 keeps a missing scalp apart from a result of 0.
  if (!SL_RECORD_GIVEN(scalp, function, kNoScalp)) return -1;
  return sl::guardedExport(function, -1, [&] {
    // The report comes before the faces are marked, and marking goes on afterwards whether or not
    // damage was found.
    SL_REPORT_SCALP_DAMAGE(Object(scalp), function);
    return sl::hair::markIgnoredFaces(hairStateG, sl::hair::HostScalp(Object(scalp)), groupName);
  });
}

SL_EXPORT std::int32_t iΔ毛点数Max(std::uint64_t holder, std::uint64_t system, std::int32_t adopt) {
  if (!SL_RECORD_GIVEN(system, SL_U8("iΔ毛点数Max"), kNoSystem)) return -1;
  // The body must yield an int like the neutral value -1.
  return sl::guardedExport(SL_U8("iΔ毛点数Max"), -1, [&] {
    return sl::hair::maxHairPoints(hairStateG, sl::runtime::workerPoolG(), sl::hair::HostSettings(Object(holder)).group(), sl::hair::HairSourceAt(system), sl::flagSet(adopt));
  });
}

SL_EXPORT void Δ毛发点数面数2(std::uint64_t scalp, std::uint64_t holder, std::uint64_t system, std::int32_t weighted) {
  const char* function = SL_U8("Δ毛发点数面数2");
  // Both records are required here, with the scalp tested first as in hairWeights; in either case
  // the call ends before the state is touched.
  if (!SL_RECORD_GIVEN(scalp, function, kNoScalp) || !SL_RECORD_GIVEN(system, function, kNoSystem)) return;
  sl::guardedExport(function, [&] {
    // This has to stand inside the lambda, ahead of the counting: the check reads the scalp's type
    // and mesh, so it needs the scalp already known to be given, and runs under the same guard as
    // the count.
    SL_REPORT_SCALP_DAMAGE(Object(scalp), function);
    sl::hair::countHairPointsAndFaces(hairStateG, sl::runtime::workerPoolG(), sl::hair::HostScalp(Object(scalp)), sl::hair::HostSettings(Object(holder)).group(), sl::hair::HairSourceAt(system), sl::flagSet(weighted));
  });
}
