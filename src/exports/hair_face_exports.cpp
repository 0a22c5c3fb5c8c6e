// Nearest scalp faces of the hairs.
#include "diagnostics/report.h"
#include "exports/exports.h"
#include "exports/hair_state_instance.h"
#include "exports/hair_sources.h"
#include "exports/mesh_checks.h"
#include "exports/worker_pool_instance.h"
#include "hair/boundary/host_scalp.h"
#include "hair/faces/candidate_faces.h"
#include "platform/platform.h"
#include "runtime/export_guard.h"

namespace {
using sl::host::Ref;
using System = Ref<sl::host::ParticleSystem>;
using sl::hair::hairStateG;
// The scalp report below takes its source name from this constant, through the macro in
// mesh_checks.h.
constexpr char kSourceLabel[] = "exports/hair_face_exports.cpp";
constexpr char kNoSystem[] = "psys 二二 NULL";
}  // namespace

// The second parameter is unnamed because its value is not used. It still holds its place, so that
// the system arrives as the third argument.
SL_EXPORT void Δ初始化V毛序V检测ξ面lastG3(std::int32_t hairCount, std::uint64_t, std::uint64_t system) {
  const char* function = SL_U8("Δ初始化V毛序V检测ξ面lastG3");
  if (!SL_RECORD_GIVEN(system, function, kNoSystem)) return;
  sl::guardedExport(function, [&] { sl::hair::initCandidateFaces(hairStateG, sl::hair::HairSourceAt(system), hairCount); });
}

SL_EXPORT std::int32_t bΔV毛序V检测ξ面lastG是空0(std::uint64_t system) {
  const char* function = SL_U8("bΔV毛序V检测ξ面lastG是空0");
  // A missing system answers 1, the same as an empty table, and the guard's neutral value below
  // agrees, so the caller has one case to handle.
  if (!SL_RECORD_GIVEN(system, function, kNoSystem)) return 1;
  return sl::guardedExport(function, 1,
                           [&] { return sl::hair::candidateFacesEmpty(hairStateG, sl::hair::HairSourceAt(system)) ? 1 : 0; });
}

// The two unnamed parameters are ignored but must stay, or the arguments after them would shift.
SL_EXPORT void Δ毛得最近头皮面ξlast3_0(std::uint64_t scalp, std::uint64_t system, std::uint64_t, std::int32_t hairCount,
                                   std::uint64_t, float boxLimit, std::int32_t rebuild) {
  const char* function = SL_U8("Δ毛得最近头皮面ξlast3_0");
  if (!SL_RECORD_GIVEN(scalp, function, "o 二二 Ψ0") || !SL_RECORD_GIVEN(system, function, kNoSystem)) return;
  sl::guardedExport(function, [&] {
    // Reported once here before the search; a scalp that is not a mesh object passes this check in
    // silence and is left to HostScalp and its readers.
    SL_REPORT_SCALP_DAMAGE(Ref<sl::host::Object>(scalp), function);
    // The tick count is read here and passed as a value, so the search gets its time from the
    // caller.
    sl::hair::findCandidateFaces(hairStateG, sl::runtime::workerPoolG(), sl::hair::HostScalp(Ref<sl::host::Object>(scalp)), sl::hair::HairSourceAt(system), hairCount, boxLimit,
                                 sl::flagSet(rebuild), sl::platform::tickCount());
  });
}
