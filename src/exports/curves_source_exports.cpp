// Hair curves as a hair source: the add-on hands a Curves data-block's
// points (world space) and curve offsets, and gets the address of a hair
// source of the library's own (plain arrays, no host record) that the hair
// exports then take where they take a particle system's. One source per
// Curves data-block, at the same address on every call, so that the
// library's per-system tables stay with that hair, until the add-on releases
// it (the data-block or its strips went away, a file load), which drops the
// source and the tables kept for it.
#include "diagnostics/report.h"
#include "exports/exports.h"
#include "exports/hair_sources.h"
#include "exports/hair_state_instance.h"
#include "runtime/export_guard.h"

namespace {
constexpr char kSourceLabel[] = "exports/curves_source_exports.cpp";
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
    const std::span<const float> points(positions, positions == nullptr ? 0 : 3 * static_cast<std::size_t>(pointCount));
    const sl::hair::PlainHair* source =
        sl::hair::assignCurvesSource(curves, points, {offsets, static_cast<std::size_t>(curveCount) + 1});
    if (source == nullptr) {
      SL_REPORT(function, "__", "◆", "curve offsets 不对");
      return 0;
    }
    return source->key();
  });
}

SL_EXPORT std::int32_t bΔ放曲线毛发(std::uint64_t curves) {
  return sl::guardedExport(SL_U8("bΔ放曲线毛发"), 0, [&] {
    const std::uint64_t key = sl::hair::releaseCurvesSource(curves);
    if (key == 0) return 0;
    sl::hair::dropSystem(sl::hair::hairStateG, key);
    return 1;
  });
}
