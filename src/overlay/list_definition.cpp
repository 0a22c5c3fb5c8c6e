#include "overlay/list_definition.h"

#include "diagnostics/console.h"
#include "diagnostics/text.h"

namespace sl::overlay {
namespace {

constexpr std::int32_t kWideMarkerHalfWidth = 5;
constexpr std::int32_t kFreshPrintAllowance = 5;
constexpr std::int32_t kCircleDots = 1, kCircleMarkers = 1, kCirclePolylines = 200, kCircleSegments = 200;

}  // namespace

bool sizesAcceptable(const char* functionU8, std::initializer_list<std::int32_t> sizes) {
  for (const std::int32_t size : sizes) {
    if (size < 0) {
      consolef("★★ %s ,iSize ＜ 0 ,iSize=%d\n", s巜charU(functionU8), size);
      return false;
    }
    if (size > kMaxListEntries) {
      consolef("★★ %s ,%d ＜ iSize ,iSize=%d\n", s巜charU(functionU8), kMaxListEntries, size);
      return false;
    }
  }
  return true;
}

void defineMainSizes(OverlayLists& lists, const MainSizes& sizes) {
  DrawPoints& points = lists.mainPoints;
  points.colour = lists.defaultPointColour;
  points.dotCapacity = sizes.dots;
  points.markerCapacity = sizes.markers;
  lists.mainLines.segmentCapacity = sizes.segments;
  lists.mainLines.polylineCapacity = sizes.polylines;
  resizeToCapacity(points);
  resizeToCapacity(lists.mainLines);

  lists.triangles.capacity = sizes.triangles;
  lists.quads.capacity = sizes.quads;
  lists.faces.capacity = sizes.faces;
  resizeToCapacity(lists.triangles, kTriangleEntryPoints);
  resizeToCapacity(lists.quads, kQuadEntryPoints);
  resizeToCapacity(lists.faces, kFaceEntryPoints);
}

void defineCurveSizes(OverlayLists& lists, const CurveSizes& sizes) {
  for (CurveSet& set : lists.curveSets) {
    set.points.dotCapacity = sizes.dots;
    set.lines.segmentCapacity = sizes.segments;
    set.lines.polylineCapacity = sizes.polylines;
  }
  lists.markerHalfWidth = kWideMarkerHalfWidth;
  for (CurveSet& set : lists.curveSets) resizeToCapacity(set.points);
  for (CurveSet& set : lists.curveSets) resizeToCapacity(set.lines);

  lists.mainPoints.markerCapacity = sizes.main;
  lists.mainPoints.dotCapacity = sizes.main;
  lists.lastCurveMainCapacity = sizes.main;
  resizeToCapacity(lists.mainPoints);

  lists.faces.capacity = sizes.faces;
  resizeToCapacity(lists.faces, kFaceEntryPoints);
  lists.printAllowance = kFreshPrintAllowance;
}

void defineShortCurves(OverlayLists& lists) {
  lists.markerHalfWidth = kWideMarkerHalfWidth;
  lists.printAllowance = kFreshPrintAllowance;
}

void defineCircleSizes(OverlayLists& lists) {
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
