// Close points and close hairs in particle edit mode.
#include "diagnostics/report.h"
#include "exports/exports.h"
#include "exports/hair_sources.h"
#include "exports/hair_state_instance.h"
#include "hair/boundary/host_edit_hairs.h"
#include "hair/selection/select_close.h"
#include "runtime/export_guard.h"

namespace {
using System = sl::host::Ref<sl::host::ParticleSystem>;
using sl::hair::hairStateG;
constexpr char kSourceLabel[] = "velmor_strandloom/距离";

// The system's particle edit data; hair curves handed over have none.
std::optional<sl::hair::HostEditHairs> editHairsAt(std::uint64_t system, const char* function) {
  if (sl::hair::HairSourceAt(system).plain() != nullptr) {
    SL_REPORT(function, "__", "◆", "psys->edit 二二 NULL");
    return std::nullopt;
  }
  return sl::hair::HostEditHairs::open(System(system), function);
}
}  // namespace

SL_EXPORT void Δ选择相近点(std::uint64_t system, std::int32_t wholeLongest) {
  const char* function = SL_U8("Δ选择相近点");
  sl::guardedExport(function, [&] {
    if (const auto hairs = editHairsAt(system, function))
      sl::hair::selectClosePoints(*hairs, sl::flagSet(wholeLongest));
  });
}

// The scalp is not read: the hair keys' world positions are in world space
// already, whatever the scalp's matrix.
SL_EXPORT void Δ选择相近毛(std::uint64_t /*scalp*/, std::uint64_t system, float boxLimit) {
  const char* function = SL_U8("Δ选择相近毛");
  sl::guardedExport(function, [&] {
    if (const auto hairs = editHairsAt(system, function))
      sl::hair::selectCloseHairs(hairStateG, *hairs, boxLimit);
  });
}
