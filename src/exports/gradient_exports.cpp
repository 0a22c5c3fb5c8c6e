// The gradient rectangle fill of a device context.
#include "diagnostics/report.h"
#include "exports/exports.h"
#include "platform/gradient_fill.h"
#include "runtime/export_guard.h"

namespace {
constexpr char kSourceLabel[] = "exports/gradient_exports.cpp";
}  // namespace

// Gives a GDI+ status, so a missing dcCell, rect or count yields the invalid-parameter status
// rather than 0, which GDI+ uses for success. Null colours or positions are left to
// fillGradientRect.
SL_EXPORT std::int32_t 囗凷(const std::uint64_t* dcCell, const std::int32_t* rect, const std::uint32_t* colours,
                           const float* positions, const std::int32_t* count) {
  const char* function = SL_U8("囗凷");
  const std::int32_t invalid = sl::platform::kGdiplusInvalidParameter;
  if (!SL_RECORD_GIVEN(dcCell, function, "hdc 二二 Ψ0") || !SL_RECORD_GIVEN(rect, function, "rect 二二 Ψ0") ||
      !SL_RECORD_GIVEN(count, function, "i 二二 Ψ0")) {
    return invalid;
  }
  return sl::guardedExport(function, invalid, [&] {
    // The four integers are x, y, width and height, not two corners: {10, 20, 100, 50} spans x 10
    // to 110.
    const sl::platform::GradientRect area{rect[0], rect[1], rect[2], rect[3]};
    return sl::platform::fillGradientRect(dcCell, area, colours, positions, *count);
  });
}
