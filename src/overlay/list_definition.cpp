/*
 * Turns the sizes a caller asks for into capacities and resizes the draw lists to them. Each
 * requested size is checked against the limit, then stored, and only then read by the resize, so
 * the capacities must be set first. After a refused size the old capacity is still in place.
 */
#include "overlay/list_definition.h"

#include "diagnostics/console.h"
#include "diagnostics/text.h"

namespace sl::overlay {
namespace {

constexpr std::int32_t kWideMarkerHalfWidth = 5;
constexpr std::int32_t kFreshPrintAllowance = 5;
constexpr std::int32_t kCircleDots = 1, kCircleMarkers = 1, kCirclePolylines = 200, kCircleSegments = 200;

}  // namespace

namespace {

// Whether a size may be applied; a size beyond the limit is printed with the
// export's name and leaves its own list as it is. Sizes below 1 are applied:
// resizing leaves their lists as they are.
bool applicable(const char* functionU8, std::int32_t size) {
  // The limit itself passes: 4194304 is applied, 4194305 is printed and refused.
  if (size <= kMaxListEntries) return true;
  consolef("★★ %s ,%d ＜ iSize ,iSize=%d\n", s巜charU(functionU8), kMaxListEntries, size);
  return false;
}

// Sets a capacity when its size may be applied.
void setCapacity(const char* functionU8, std::int32_t& capacity, std::int32_t size) {
  if (applicable(functionU8, size)) capacity = size;
}

}  // namespace

void defineMainSizes(OverlayLists& lists, const MainSizes& sizes, const char* functionU8) {
  DrawPoints& points = lists.mainPoints;
  // Takes effect even when every size is refused.
  points.colour = lists.defaultPointColour;
  setCapacity(functionU8, points.dotCapacity, sizes.dots);
  setCapacity(functionU8, points.markerCapacity, sizes.markers);
  setCapacity(functionU8, lists.mainLines.segmentCapacity, sizes.segments);
  setCapacity(functionU8, lists.mainLines.polylineCapacity, sizes.polylines);
  // One call handles both dots and markers, so both capacities have to be stored by now.
  resizeToCapacity(points);
  resizeToCapacity(lists.mainLines);

  setCapacity(functionU8, lists.triangles.capacity, sizes.triangles);
  setCapacity(functionU8, lists.quads.capacity, sizes.quads);
  setCapacity(functionU8, lists.faces.capacity, sizes.faces);
  resizeToCapacity(lists.triangles, kTriangleEntryPoints);
  resizeToCapacity(lists.quads, kQuadEntryPoints);
  resizeToCapacity(lists.faces, kFaceEntryPoints);
}

void defineCurveSizes(OverlayLists& lists, const CurveSizes& sizes, const char* functionU8) {
  // Checked once ahead of the loop, so that a refused size is printed once and not again for each
  // curve set.
  const bool dots = applicable(functionU8, sizes.dots);
  const bool segments = applicable(functionU8, sizes.segments);
  const bool polylines = applicable(functionU8, sizes.polylines);
  for (CurveSet& set : lists.curveSets) {
    if (dots) set.points.dotCapacity = sizes.dots;
    if (segments) set.lines.segmentCapacity = sizes.segments;
    if (polylines) set.lines.polylineCapacity = sizes.polylines;
  }
  // Stays for later overlays, since no definition here sets the narrower width back.
  lists.markerHalfWidth = kWideMarkerHalfWidth;
  for (CurveSet& set : lists.curveSets) resizeToCapacity(set.points);
  for (CurveSet& set : lists.curveSets) resizeToCapacity(set.lines);

  // The main size is taken or refused as a whole: on refusal both capacities, the remembered size
  // and the main lists stay as they were.
  if (applicable(functionU8, sizes.main)) {
    lists.mainPoints.markerCapacity = sizes.main;
    lists.mainPoints.dotCapacity = sizes.main;
    lists.lastCurveMainCapacity = sizes.main;
    resizeToCapacity(lists.mainPoints);
  }

  setCapacity(functionU8, lists.faces.capacity, sizes.faces);
  resizeToCapacity(lists.faces, kFaceEntryPoints);
  lists.printAllowance = kFreshPrintAllowance;
}

void defineShortCurves(OverlayLists& lists) {
  lists.markerHalfWidth = kWideMarkerHalfWidth;
  lists.printAllowance = kFreshPrintAllowance;
}

void defineCircleSizes(OverlayLists& lists) {
  // These sizes are constants far below the limit, so they skip the check.
  for (CircleSet& set : lists.circleSets) {
    set.points.dotCapacity = kCircleDots;
    set.points.markerCapacity = kCircleMarkers;
    set.lines.polylineCapacity = kCirclePolylines;
    set.lines.segmentCapacity = kCircleSegments;
    resizeToCapacity(set.points);
    resizeToCapacity(set.lines);
  }
}

}  // namespace sl::overlay
