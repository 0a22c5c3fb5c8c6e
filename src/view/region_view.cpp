/*
 * Reads view matrices, region size and mouse position out of the host's records for the view code.
 * contextView takes its region from the context passed in, while viewBound and eventMouse rely on
 * the region already bound in currentContextG. Absent data comes back as nullopt or false, and the
 * two functions that take a function name also print what was unbound.
 */
#include "view/region_view.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "diagnostics/console.h"
#include "diagnostics/text.h"
#include "host/host_values.h"

namespace sl::view {
namespace F = host::fields;
using host::Ref;

namespace {

constexpr char kCameraView = 2;  // RegionView3D.persp

mat4 matrixAt(const float* values) {
  mat4 m;
  // Copies sizeof m.m bytes, so values must point to a whole matrix.
  std::memcpy(m.m, values, sizeof m.m);
  return m;
}

// In 64 bits, so that a damaged event or rectangle cannot overflow.
int clampedDifference(std::int32_t a, std::int32_t b) {
  // Widening a makes the subtraction 64-bit: 2147483647 minus -1 gives 2147483648, which is
  // clamped back to 2147483647.
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} - b, INT32_MIN, INT32_MAX));
}

}  // namespace

RegionView readRegionView(Ref<host::ARegion> region, Ref<host::RegionView3D> view) {
  return {matrixAt(view.ptr(F::RegionView3D::viewmat)),
          matrixAt(view.ptr(F::RegionView3D::persmat)),
          view.get(F::RegionView3D::is_persp) != 0,
          view.get(F::RegionView3D::persp) == kCameraView,
          region.get(F::ARegion::winx),
          region.get(F::ARegion::winy)};
}

RegionProjection projectionOf(Ref<host::ARegion> region, Ref<host::RegionView3D> view) {
  return regionProjection(matrixAt(view.ptr(F::RegionView3D::persmat)), region.get(F::ARegion::winx),
                          region.get(F::ARegion::winy));
}

std::optional<RegionMouse> regionMouse(CurrentContext& current, Ref<host::bContext> context) {
  // An unbound window is filled in from the context and stays bound for later calls, since current
  // is the caller's own object.
  if (!current.windowG) current.windowG = Ref<host::wmWindow>(context.get(F::bContext::wm_window));
  if (!current.windowG || !current.regionG) return std::nullopt;
  const Ref<host::wmEvent> event(current.windowG.get(F::wmWindow::eventstate));
  // The later builds' event records are not known yet: their callers give
  // the mouse instead.
  if (!event || !F::wmEvent::x.present()) return std::nullopt;
  const std::int32_t* rect = current.regionG.ptr(F::ARegion::winrct);  // xmin, xmax, ymin, ymax
  // Window coordinates become region coordinates by taking off xmin and ymin: an event x of 500
  // with xmin 120 gives 380. A mouse left of or below the region gives negative values.
  return RegionMouse{clampedDifference(event.get(F::wmEvent::x), rect[0]),
                     clampedDifference(event.get(F::wmEvent::y), rect[2])};
}

std::optional<RegionView> contextView(Ref<host::bContext> context) {
  const Ref<host::ARegion> region(context.get(F::bContext::wm_region));
  const Ref<host::ScrArea> area(context.get(F::bContext::wm_area));
  // The space type is tested before regiondata is read as a RegionView3D, because only a 3D view's
  // region is taken to hold one.
  if (!region || !area || area.get(F::ScrArea::spacetype) != host::kSpaceView3D) return std::nullopt;
  const Ref<host::RegionView3D> data(region.get(F::ARegion::regiondata));
  if (!data) return std::nullopt;
  return readRegionView(region, data);
}

bool viewBound(const char* functionU8) {
  const CurrentContext& g = currentContextG;
  if (!g.regionG) reportUnbound(functionU8, "regionG");
  // A missing rv3dG is reported only when the region is bound, so a call prints at most one line.
  if (g.regionG && !g.rv3dG) reportUnbound(functionU8, "rv3dG");
  return g.regionG && g.rv3dG;
}

std::optional<RegionMouse> eventMouse(const char* functionU8, Ref<host::bContext> context) {
  if (!currentContextG.regionG) {
    reportUnbound(functionU8, "regionG");
    return std::nullopt;
  }
  const auto mouse = regionMouse(currentContextG, context);
  // This line is also printed when no window could be bound or the event record's x field is not
  // present, not just for a null eventstate.
  if (!mouse) reportUnbound(functionU8, "eventstate");
  return mouse;
}

void reportUnbound(const char* functionU8, const char* what) {
  consolef(" 》》%s ,★ %s 二二 Ψ0\n", s巜charU(functionU8), what);
}

}  // namespace sl::view
