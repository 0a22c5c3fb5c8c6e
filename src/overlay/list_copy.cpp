/*
 * Copies draw lists into records that already exist, reusing the vectors they hold. Flat point
 * lists and nested entry lists have a routine each, and both return early on an empty source.
 * Binding the segment order works differently, by plain assignment.
 */
#include "overlay/list_copy.h"

#include <algorithm>

namespace sl::overlay {
namespace {

void copyPoints(const PointList& source, PointList& destination) {
  if (source.empty()) return;
  destination.resize(source.size());
  std::copy(source.begin(), source.end(), destination.begin());
}

// A destination that changes length is first given room for a fifth more.
void copyEntries(const EntryList& source, EntryList& destination) {
  if (source.empty()) return;
  if (destination.size() != source.size()) {
    // Ten source entries reserve room for twelve. Reserving has to come before the resize, which
    // would otherwise allocate on its own and leave the reserve to move everything again.
    destination.reserve(source.size() + source.size() / 5);
    destination.resize(source.size());
  }
  for (std::size_t i = 0; i < source.size(); ++i) {
    // Each entry takes its source entry's own length, so a list of mixed shapes is copied intact.
    destination[i].resize(source[i].size());
    std::copy(source[i].begin(), source[i].end(), destination[i].begin());
  }
}

}  // namespace

void copyOut(const DrawPoints& source, DrawPoints& destination) {
  destination.markerCapacity = source.markerCapacity;
  destination.dotCount = source.dotCount;
  destination.markerCount = source.markerCount;
  destination.colour = source.colour;
  copyPoints(source.dots, destination.dots);
  copyPoints(source.dotScreen, destination.dotScreen);
  copyPoints(source.markerScreen, destination.markerScreen);
}

void copyOut(const DrawLines& source, DrawLines& destination) {
  destination.polylineCount = source.polylineCount;
  destination.segmentCount = source.segmentCount;
  destination.polylineColour = source.polylineColour;
  destination.segmentColour = source.segmentColour;
  copyEntries(source.polylines, destination.polylines);
  copyEntries(source.segments, destination.segments);
}

void copyOut(const DrawPolys& source, DrawPolys& destination) {
  destination.count = source.count;
  copyEntries(source.entries, destination.entries);
}

void bindSegmentOrder(CountedEntries& order, std::int32_t count, const EntryList& source) {
  order.count = count;
  // An empty source empties the order, unlike in copyOut. When the source is the order's own list
  // only the count changes.
  if (&source != &order.entries) order.entries = source;
}

}  // namespace sl::overlay
