// What the view helpers and the overlay projection read of a 3D view: the
// region's size and origin, the view's matrices and projection flags, and
// the mouse in region pixels.
#pragma once

#include <optional>

#include "host/records.h"
#include "math/matrix.h"
#include "math/region_projection.h"
#include "runtime/host_context.h"

namespace sl::view {

struct RegionView {
  mat4 viewmat;
  mat4 persmat;
  bool perspective;
  bool cameraView;
  int width;
  int height;
};

// Both records must be given.
RegionView readRegionView(host::Ref<host::ARegion> region, host::Ref<host::RegionView3D> view);

// The overlay projection through the view's persmat and the region's size.
RegionProjection projectionOf(host::Ref<host::ARegion> region, host::Ref<host::RegionView3D> view);

struct RegionMouse {
  int x, y;
};

// The window's last event position less the bound region's window origin.
// The window is windowG, bound from the context's window first while it is
// unset. Empty without a window, an event or a bound region.
std::optional<RegionMouse> regionMouse(CurrentContext& current, host::Ref<host::bContext> context);

// The context's own 3D view: its region and that region's view data, when
// the context's area is a 3D view and the region has view data.
std::optional<RegionView> contextView(host::Ref<host::bContext> context);

// Whether currentContextG has a region and view data bound; reported while
// not.
bool viewBound(const char* functionU8);

// regionMouse on currentContextG, reported when the bound region, the window
// or its event is missing.
std::optional<RegionMouse> eventMouse(const char* functionU8, host::Ref<host::bContext> context);

// Prints the console line of an unbound view value ("regionG", "rv3dG") for
// the named export.
void reportUnbound(const char* functionU8, const char* what);

}  // namespace sl::view
