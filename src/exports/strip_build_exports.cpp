// The strip build.
#include <initializer_list>

#include "diagnostics/report.h"
#include "exports/exports.h"
#include "exports/hair_state_instance.h"
#include "exports/mesh_checks.h"
#include "exports/worker_pool_instance.h"
#include "exports/hair_sources.h"
#include "hair/boundary/host_scalp.h"
#include "hair/boundary/host_settings.h"
#include "hair/boundary/strip_positions.h"
#include "hair/strip/strip_build.h"
#include "platform/platform.h"
#include "runtime/export_guard.h"

namespace {
constexpr char kSourceLabel[] = "exports/strip_build_exports.cpp";
}

SL_EXPORT void ΔΔ毛发构建点面4(std::uint64_t scalp, std::uint64_t strip, std::uint64_t system, std::uint64_t,
                          std::int32_t forceNormals, std::int32_t forcePolygons, std::int32_t* roots,
                          std::int32_t* tips, std::int32_t** rowPair, std::int32_t* vertexCount,
                          std::int32_t* edgeCount, std::int32_t* loopCount, std::int32_t* polygonCount) {
  using sl::host::Ref;
  // Cleared ahead of the argument checks, so the early return below also leaves zeros; a null
  // count pointer is skipped.
  for (std::int32_t* count : {vertexCount, edgeCount, loopCount, polygonCount}) {
    if (count != nullptr) *count = 0;
  }
  const char* function = SL_U8("ΔΔ毛发构建点面4");
  // The tests stop at the first missing record, so a call lacking several is reported for one of
  // them only, in the order scalp, strip, system.
  if (!SL_RECORD_GIVEN(scalp, function, "o头皮 二二 Ψ0") || !SL_RECORD_GIVEN(strip, function, "oHair 二二 Ψ0") ||
      !SL_RECORD_GIVEN(system, function, "psys 二二 NULL")) {
    return;
  }
  // Collects the caller's own pointers; nothing here is allocated or owned.
  sl::hair::StripBuildOutput out;
  out.roots = roots;
  out.tips = tips;
  // rowPair is an array of two pointers; when it is null itself, both rows become null instead of
  // being read through it.
  out.firstRow = rowPair != nullptr ? rowPair[0] : nullptr;
  out.secondRow = rowPair != nullptr ? rowPair[1] : nullptr;
  out.vertexCount = vertexCount;
  out.edgeCount = edgeCount;
  out.loopCount = loopCount;
  out.polygonCount = polygonCount;
  sl::guardedExport(function, [&] {
    SL_REPORT_SCALP_DAMAGE(Ref<sl::host::Object>(scalp), function);
    // Settings are read from the strip object, not from the scalp. This local and positions must
    // stay alive until buildStrips returns, as it is handed the settings' group and the address of
    // positions.
    const sl::hair::HostSettings settings(Ref<sl::host::Object>{strip});
    // The scalp's own vertices are never moved as strips.
    const sl::hair::StripObjectPositions positions(Ref<sl::host::Object>{strip});
    sl::hair::buildStrips(sl::hair::hairStateG, sl::runtime::workerPoolG(), sl::hair::HostScalp(Ref<sl::host::Object>(scalp)),
                          settings.group(), strip != scalp ? &positions : nullptr,
                          sl::hair::HairSourceAt(system), sl::flagSet(forceNormals),
                          sl::flagSet(forcePolygons), sl::platform::tickCount(), out);
  });
}
