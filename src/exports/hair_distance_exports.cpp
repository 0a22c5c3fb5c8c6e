// Close points and close hairs in particle edit mode.
#include "diagnostics/report.h"
#include "exports/exports.h"
#include "exports/hair_state_instance.h"
#include "hair/boundary/host_edit_hairs.h"
#include "hair/selection/select_close.h"
#include "runtime/export_guard.h"

namespace {
using System = sl::host::Ref<sl::host::ParticleSystem>;
using sl::hair::hairStateG;
}  // namespace

SL_EXPORT void Δ选择相近点(std::uint64_t system, std::int32_t wholeLongest) {
  const char* function = SL_U8("Δ选择相近点");
  sl::guardedExport(function, [&] {
    if (const auto hairs = sl::hair::HostEditHairs::open(System(system), function))
      sl::hair::selectClosePoints(*hairs, sl::flagSet(wholeLongest));
  });
}

// The scalp is not read: the hair keys' world positions are in world space
// already, whatever the scalp's matrix.
SL_EXPORT void Δ选择相近毛(std::uint64_t /*scalp*/, std::uint64_t system, float boxLimit) {
  const char* function = SL_U8("Δ选择相近毛");
  sl::guardedExport(function, [&] {
    if (const auto hairs = sl::hair::HostEditHairs::open(System(system), function))
      sl::hair::selectCloseHairs(hairStateG, *hairs, boxLimit);
  });
}
