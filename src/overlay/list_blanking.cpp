/*
 * Zeroes leftover entries of the overlay's draw lists and switches lists off through their counts.
 * One walk decides which entries are visited, while each kind of list supplies its own test for an
 * empty entry and its own way of blanking. With a negative keep the stored draw counts bound the
 * walk, so they must still hold their old values when it runs.
 */
#include "overlay/list_blanking.h"

#include <algorithm>
#include <cstddef>

#include "overlay/entry_points.h"

namespace sl::overlay {
namespace {

// One fewer than kCurveSets, so the last set is left alone by the loops below.
constexpr int kCurveSetsBlanked = 3;

// The walk over entries after keep (keep >= 0), ending at the first entry that
// stops it; or, with a negative keep, over the entries up to storedCount,
// passing over those that stop.
template <class Stops, class Blank>
void walkAfterKeep(std::size_t size, std::int32_t keep, std::int32_t storedCount, Stops&& stops, Blank&& blank) {
  // With keep 2 and six entries the walk visits 3, 4 and 5; if 4 stops it, 5 stays as it is.
  if (keep >= 0) {
    for (std::size_t i = static_cast<std::size_t>(keep) + 1; i < size; ++i) {
      if (stops(i)) return;
      blank(i);
    }
    return;
  }
  // A switched-off list has nothing to blank, and a negative count must not reach the unsigned
  // cast below.
  if (storedCount < 0) return;
  // The count itself is included: a count of 3 covers indices 0 to 3, cut to the list's size.
  const std::size_t end = std::min(static_cast<std::size_t>(storedCount) + 1, size);
  for (std::size_t i = 0; i < end; ++i) {
    if (!stops(i)) blank(i);
  }
}

// z is not looked at, and an entry of fewer than two points reads as lying at the origin.
bool secondPointAtOrigin(const PointList& entry) {
  const float3 p = pointAt(entry, 1);
  return p.x == 0.0f && p.y == 0.0f;
}

// One zero is enough, so (0, 5, 2) passes as well as the zero point.
bool onAnAxisPlane(const float3& p) { return p.x == 0.0f || p.y == 0.0f; }

// Entries whose second point lies at x = y = 0 stop the walk; the others lose
// their first `blanked` points.
void blankEntries(EntryList& entries, std::int32_t keep, std::int32_t storedCount, std::size_t blanked) {
  walkAfterKeep(
      entries.size(), keep, storedCount, [&](std::size_t i) { return secondPointAtOrigin(entries[i]); },
      [&](std::size_t i) { blankPoints(entries[i], blanked); });
}

void blankDots(DrawPoints& points, std::int32_t keep) {
  walkAfterKeep(
      points.dots.size(), keep, points.dotCount, [&](std::size_t i) { return onAnAxisPlane(points.dots[i]); },
      [&](std::size_t i) {
        points.dots[i] = {};
        if (i < points.dotScreen.size()) points.dotScreen[i] = {};
      });
  // Set after the walk, which reads the old count when keep is negative.
  points.dotCount = 0;
}

// Markers never stop the walk; only those off both axis planes are blanked.
void blankMarkers(DrawPoints& points, std::int32_t keep) {
  walkAfterKeep(
      points.markers.size(), keep, points.markerCount, [](std::size_t) { return false; },
      [&](std::size_t i) {
        const float3 position = pointAt(points.markers[i], 0);
        if (position.x == 0.0f || position.y == 0.0f) return;
        blankPoints(points.markers[i], kMarkerPoints);
        if (i < points.markerScreen.size()) points.markerScreen[i] = {};
      });
}

void blankTexts(TextList& texts, std::int32_t keep) {
  walkAfterKeep(
      texts.entries.size(), keep, texts.count,
      [&](std::size_t i) { return onAnAxisPlane(pointAt(texts.entries[i], 0)); },
      [&](std::size_t i) {
        // Position and colour are zeroed; the text's bytes stay in their own list.
        blankPoints(texts.entries[i], 2);
        if (i < texts.anchors.size()) texts.anchors[i] = {};
      });
}

void blankFaces(DrawPolys& faces, std::int32_t keep) { blankEntries(faces.entries, keep, faces.count, 2); }

}  // namespace

void blankMainLists(OverlayLists& lists, std::int32_t keep) {
  DrawLines& lines = lists.mainLines;
  blankEntries(lines.segments, keep, lines.segmentCount, kSegmentPoints);
  blankEntries(lines.polylines, keep, lines.polylineCount, kPolylinePoints);
  blankDots(lists.mainPoints, keep);
  blankEntries(lists.segmentOrder.entries, keep, lists.segmentOrder.count, 2);
  blankEntries(lists.triangles.entries, keep, lists.triangles.count, 3);
  blankEntries(lists.quads.entries, keep, lists.quads.count, 4);
  blankFaces(lists.faces, keep);
  blankTexts(lists.texts, keep);
  blankMarkers(lists.mainPoints, keep);
}

void blankCurveLists(OverlayLists& lists, std::int32_t keep) {
  for (int s = 0; s < kCurveSetsBlanked; ++s) {
    DrawLines& lines = lists.curveSets[static_cast<std::size_t>(s)].lines;
    // The polylines go by their stored count whatever keep is; keep applies only to the dots,
    // faces and markers below.
    if (lines.polylineCount < 0) continue;
    const std::size_t end = std::min(static_cast<std::size_t>(lines.polylineCount) + 1, lines.polylines.size());
    for (std::size_t i = 0; i < end; ++i) {
      if (!secondPointAtOrigin(lines.polylines[i])) blankPoints(lines.polylines[i], kPolylinePoints);
    }
  }
  for (int s = 0; s < kCurveSetsBlanked; ++s) blankDots(lists.curveSets[static_cast<std::size_t>(s)].points, keep);
  blankFaces(lists.faces, keep);
  blankMarkers(lists.mainPoints, keep);
}

void switchListsOff(OverlayLists& lists) {
  for (int s = 0; s < kCurveSetsBlanked; ++s) {
    CurveSet& set = lists.curveSets[static_cast<std::size_t>(s)];
    // Only counts change here. Entries and capacities stay, so a later count of 0 or more brings
    // back what is still stored.
    set.points.dotCount = -1;
    set.lines.polylineCount = -1;
  }
  lists.mainLines.segmentCount = -1;
  lists.faces.count = -1;
  lists.mainPoints.markerCount = -1;
}

}  // namespace sl::overlay
