/*
 * Brings the draw lists to the lengths held in their capacity fields, which therefore have to be
 * set before the call.
 */
#include "overlay/draw_lists.h"

namespace sl::overlay {
namespace {

void resizeEntries(EntryList& entries, std::int32_t capacity, int entryPoints) {
  // The shape goes to added entries only; those already there keep their own number of points,
  // even when it differs from entryPoints.
  entries.resize(static_cast<std::size_t>(capacity), PointList(static_cast<std::size_t>(entryPoints)));
}

}  // namespace

void resizeToCapacity(DrawPoints& points) {
  if (points.dotCapacity > 0) {
    points.dots.resize(static_cast<std::size_t>(points.dotCapacity));
    points.dotScreen.resize(static_cast<std::size_t>(points.dotCapacity));
  }
  if (points.markerCapacity < 1) return;
  resizeEntries(points.markers, points.markerCapacity, kMarkerPoints);
  // Sized with the markers, so that each marker index has a place for its screen position.
  points.markerScreen.resize(static_cast<std::size_t>(points.markerCapacity));
}

void resizeToCapacity(DrawLines& lines) {
  if (lines.polylineCapacity > 0) resizeEntries(lines.polylines, lines.polylineCapacity, kPolylinePoints);
  if (lines.segmentCapacity > 0) resizeEntries(lines.segments, lines.segmentCapacity, kSegmentPoints);
}

void resizeToCapacity(DrawPolys& polys, int entryPoints) {
  if (polys.capacity > 0) resizeEntries(polys.entries, polys.capacity, entryPoints);
}

}  // namespace sl::overlay
