// Copying draw lists out to records of native callers that share their
// layout, and binding the segment order from one.
#pragma once

#include <cstdint>

#include "overlay/draw_lists.h"

namespace sl::overlay {

// Counts, colours and the non-empty lists are copied; an empty source list
// leaves the destination's list as it is, and capacities stay the
// destination's (the points' marker capacity excepted, which is copied).
void copyOut(const DrawPoints& source, DrawPoints& destination);
void copyOut(const DrawLines& source, DrawLines& destination);
void copyOut(const DrawPolys& source, DrawPolys& destination);

// The segment order takes the count and a copy of the entries.
void bindSegmentOrder(CountedEntries& order, std::int32_t count, const EntryList& source);

}  // namespace sl::overlay
