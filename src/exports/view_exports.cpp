// Rays, points and region pixels in the bound 3D view, and its binding.
// Outputs are float[3] points and directions, float[16] matrices column by
// column, int32[2] and float[2] pixel pairs.
#include <cstring>
#include <optional>

#include "diagnostics/report.h"
#include "exports/exports.h"
#include "runtime/export_guard.h"
#include "runtime/host_context.h"
#include "view/region_view.h"
#include "view/view_binding.h"
#include "view/view_rays.h"

namespace {
using sl::host::Ref;
using Context = Ref<sl::host::bContext>;
constexpr char kSourceLabel[] = "exports/view_exports.cpp";
constexpr char kNoContext[] = "C 二二 Ψ0";

void write(float* out, const sl::float3& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

sl::float3 read3(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

// Without 3D-view data on the context, a bound region or a mouse event, out
// becomes (0, 0, 0).
SL_EXPORT void region_2d_to_vector_3d(std::uint64_t context, float* out) {
  const char* function = SL_U8("region_2d_to_vector_3d");
  if (!SL_RECORD_GIVEN(context, function, kNoContext)) return;
  sl::guardedExport(function, [&] {
    if (out == nullptr) return;
    const auto view = sl::view::contextView(Context(context));
    if (!view) sl::view::reportUnbound(function, "rv3d");
    const auto mouse = view ? sl::view::eventMouse(function, Context(context)) : std::nullopt;
    const auto ray = mouse ? sl::view::rayDirectionUnderMouse(*view, *mouse) : std::nullopt;
    write(out, ray.value_or(sl::float3{}));
  });
}

// out is left as it is when no point is defined: a perspective ray parallel
// to the depth plane, a missing depth point, a singular view.
SL_EXPORT void region_2d_to_location_3d(std::uint64_t context, const float* depthPoint, float* out, float* outUp,
                                        std::int32_t* outMouse) {
  const char* function = SL_U8("region_2d_to_location_3d");
  if (!SL_RECORD_GIVEN(context, function, kNoContext)) return;
  sl::guardedExport(function, [&] {
    if (!sl::view::viewBound(function)) return;
    sl::CurrentContext& g = sl::currentContextG;
    const auto mouse = sl::view::eventMouse(function, Context(context));
    if (!mouse) return;
    if (outMouse != nullptr) {
      outMouse[0] = mouse->x;
      outMouse[1] = mouse->y;
    }
    const auto under = sl::view::viewUnderMouse(sl::view::readRegionView(g.regionG, g.rv3dG), *mouse);
    if (!under) return;
    if (out != nullptr && depthPoint != nullptr) {
      const auto location = sl::view::locationAtDepth(under->inverses, under->device, read3(depthPoint));
      if (location) write(out, *location);
    }
    if (outUp != nullptr) write(outUp, column(under->inverses.viewInverse, 1));
  });
}

// mouse: the region pixel to start from, or null for the window's last event.
SL_EXPORT void Δ鼠镜位(std::uint64_t context, const std::int32_t* mouse, float* out, float* outViewInverse,
                     float clamp) {
  const char* function = SL_U8("Δ鼠镜位");
  if (!SL_RECORD_GIVEN(context, function, kNoContext)) return;
  sl::guardedExport(function, [&] {
    if (!sl::view::viewBound(function)) return;
    sl::CurrentContext& g = sl::currentContextG;
    const auto at = mouse != nullptr ? std::optional(sl::view::RegionMouse{mouse[0], mouse[1]})
                                     : sl::view::eventMouse(function, Context(context));
    if (!at) return;
    if (out == nullptr) return;
    const auto under = sl::view::viewUnderMouse(sl::view::readRegionView(g.regionG, g.rv3dG), *at);
    if (!under) return;
    write(out, sl::view::clampedRayOrigin(under->inverses, under->device, clamp));
    if (outViewInverse != nullptr) std::memcpy(outViewInverse, under->inverses.viewInverse.m, 16 * sizeof(float));
  });
}

SL_EXPORT void location_3d_to_region_2d凸(std::uint64_t region, std::uint64_t view, const float* point, float* out) {
  const char* function = SL_U8("location_3d_to_region_2d凸");
  if (!SL_RECORD_GIVEN(region, function, "region 二二 Ψ0") || !SL_RECORD_GIVEN(view, function, "rv3d 二二 Ψ0") ||
      !SL_RECORD_GIVEN(point, function, "co 二二 Ψ0") || !SL_RECORD_GIVEN(out, function, "out 二二 Ψ0")) {
    return;
  }
  sl::guardedExport(function, [&] {
    const sl::float2 pixel = sl::projectToRegion(
        sl::view::projectionOf(Ref<sl::host::ARegion>(region), Ref<sl::host::RegionView3D>(view)), read3(point));
    out[0] = pixel.x;
    out[1] = pixel.y;
  });
}

SL_EXPORT std::int32_t b凷rv3d(std::uint64_t context, std::int32_t force) {
  const char* function = SL_U8("b凷rv3d");
  if (!SL_RECORD_GIVEN(context, function, kNoContext)) return 0;
  return sl::guardedExport(function, 0, [&] { return sl::view::bindView3D(Context(context), sl::flagSet(force)) ? 1 : 0; });
}
