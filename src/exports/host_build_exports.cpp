// The host build: the add-on names the Blender it runs in, and every later
// call reads the host's records by that build's layouts.
#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "exports/exports.h"
#include "host/host_build.h"
#include "runtime/export_guard.h"

SL_EXPORT std::int32_t iΔ宿主版本(std::int32_t version) {
  return sl::guardedExport(SL_U8("iΔ宿主版本"), std::int32_t{-1}, [&] {
    const auto build = sl::host::hostBuildOfVersion(version);
    if (!build) {
      sl::consolef("★★iΔ宿主版本: 不支持的 Blender 版本 %d (支持 280, 304, 402, 405, 500), 仍用 %d\n", version,
                   sl::host::versionOfHostBuild(sl::host::activeHostBuild()));
      return std::int32_t{-1};
    }
    sl::host::selectHostBuild(*build);
    return std::int32_t{1};
  });
}
