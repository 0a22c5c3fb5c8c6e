// The node-editor overlay and the small drawing helpers.
#include "diagnostics/report.h"
#include "exports/exports.h"
#include "exports/overlay_state_instance.h"
#include "math/quat.h"
#include "overlay/node_overlay.h"
#include "overlay/picture_helpers.h"
#include "runtime/export_guard.h"

namespace {
using sl::host::Ref;
using Context = Ref<sl::host::bContext>;
constexpr char kSourceLabel[] = "exports/node_overlay_exports.cpp";
constexpr char kNoContext[] = "C 二二 Ψ0";
}  // namespace

SL_EXPORT void Δ载入v2dLIB(std::uint64_t context, std::int32_t reload) {
  const char* function = SL_U8("Δ载入v2dLIB");
  if (!SL_RECORD_GIVEN(context, function, kNoContext)) return;
  sl::guardedExport(function, [&] {
    sl::overlay::loadNodeRegions(sl::overlay::nodeOverlayG, Context(context), sl::flagSet(reload));
  });
}

// lines: 12 int32 per mark of the context's region (at most as many lines as
// marks are written); count receives the number written.
SL_EXPORT void 下上一一画2d(std::uint64_t context, std::int32_t* count, std::int32_t* lines) {
  const char* function = SL_U8("下上一一画2d");
  if (lines == nullptr) return;
  if (!SL_RECORD_GIVEN(context, function, kNoContext)) return;
  sl::guardedExport(function, [&] {
    const Ref<sl::host::ARegion> region(Context(context).get(sl::host::fields::bContext::wm_region));
    const std::int32_t written =
        region ? sl::overlay::writeMarkLines(sl::overlay::nodeOverlayG, region,
                                             sl::overlay::overlayListsG.defaultPointColour,
                                             reinterpret_cast<sl::overlay::MarkLine*>(lines))
               : 0;
    if (count != nullptr) *count = written;
  });
}

// q: w, x, y, z, normalised in place; gives the former length.
SL_EXPORT float 工_q(float* q) {
  if (!SL_RECORD_GIVEN(q, SL_U8("工_q"), "q 二二 Ψ0")) return 0.0f;
  sl::quat v{q[0], q[1], q[2], q[3]};
  const float len = sl::normalize_qt(v);
  q[0] = v.w;
  q[1] = v.x;
  q[2] = v.y;
  q[3] = v.z;
  return len;
}

SL_EXPORT float f图点灰(const float* rgba, std::int32_t invert) {
  if (!SL_RECORD_GIVEN(rgba, SL_U8("f图点灰"), "rgba 二二 Ψ0")) return 0.0f;
  return sl::overlay::greyValue(rgba, sl::flagSet(invert));
}

// position: x (in 32-bit values) and y; out: four 32-bit values.
SL_EXPORT void 图点值(const std::uint32_t* image, const std::uint32_t* width, const std::uint32_t* position,
                    std::uint32_t* out) {
  const char* function = SL_U8("图点值");
  if (!SL_RECORD_GIVEN(image, function, "img 二二 Ψ0") || !SL_RECORD_GIVEN(width, function, "w 二二 Ψ0") ||
      !SL_RECORD_GIVEN(position, function, "xy 二二 Ψ0") || !SL_RECORD_GIVEN(out, function, "out 二二 Ψ0")) {
    return;
  }
  sl::overlay::pixelValue(image, *width, position[0], position[1], out);
}
