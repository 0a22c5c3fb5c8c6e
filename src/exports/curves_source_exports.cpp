// Hair curves as a hair source: the add-on hands a Curves data-block's
// points (world space) and curve offsets, and gets the address of a hair
// system record that the hair exports then take as they take a particle
// system's. One source per Curves data-block, at the same address on every
// call, so that the library's per-system tables stay with that hair, until
// the add-on releases it (the data-block or its strips went away, a file
// load), which drops the record and the tables kept for it.
#include <map>
#include <memory>

#include "diagnostics/report.h"
#include "exports/exports.h"
#include "exports/hair_state_instance.h"
#include "host/strand_source.h"
#include "runtime/export_guard.h"

namespace {
constexpr char kSourceLabel[] = "exports/curves_source_exports.cpp";

std::map<std::uint64_t, std::unique_ptr<sl::host::StrandSource>> curveSourcesG;
}  // namespace

SL_EXPORT std::uint64_t uΔ曲线毛发(std::uint64_t curves, const float* positions, std::int32_t pointCount,
                                  const std::int32_t* offsets, std::int32_t curveCount) {
  const char* function = SL_U8("uΔ曲线毛发");
  if (!SL_RECORD_GIVEN(curves, function, "curves 二二 NULL")) return 0;
  if (pointCount < 0 || curveCount < 0 || offsets == nullptr || (positions == nullptr && pointCount > 0)) {
    SL_REPORT(function, "__", "◆", "points/offsets 不对");
    return 0;
  }
  return sl::guardedExport(function, std::uint64_t{0}, [&]() -> std::uint64_t {
    std::unique_ptr<sl::host::StrandSource>& source = curveSourcesG[curves];
    if (!source) source = std::make_unique<sl::host::StrandSource>();
    const std::span<const float> points(positions, positions == nullptr ? 0 : 3 * static_cast<std::size_t>(pointCount));
    if (!source->assign(points, {offsets, static_cast<std::size_t>(curveCount) + 1})) {
      SL_REPORT(function, "__", "◆", "curve offsets 不对");
      return 0;
    }
    return source->system().addr();
  });
}

SL_EXPORT std::int32_t bΔ放曲线毛发(std::uint64_t curves) {
  return sl::guardedExport(SL_U8("bΔ放曲线毛发"), 0, [&] {
    const auto it = curveSourcesG.find(curves);
    if (it == curveSourcesG.end()) return 0;
    sl::hair::dropSystem(sl::hair::hairStateG, it->second->system().addr());
    curveSourcesG.erase(it);
    return 1;
  });
}
