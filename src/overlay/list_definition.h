// The definition of the draw lists' sizes: capacities set, lists resized.
#pragma once

#include <cstdint>

#include "overlay/draw_lists.h"

namespace sl::overlay {

// More entries than any overlay draws; a larger size is taken for a fault of
// the caller rather than allocated.
inline constexpr std::int32_t kMaxListEntries = 1 << 22;

struct MainSizes {
  std::int32_t dots, segments, polylines, markers, triangles, quads, faces;
};
// The main points, lines, triangles, quads and faces take the sizes; the main
// points take the default point colour. A size beyond kMaxListEntries is
// printed with the export's name and leaves its own list and capacity alone;
// the other sizes still apply.
void defineMainSizes(OverlayLists& lists, const MainSizes& sizes, const char* functionU8);

struct CurveSizes {
  std::int32_t dots, segments, polylines, main, faces;
};
// Every curve set takes the dot, segment and polyline sizes; the main points
// take `main` as both their dot and marker capacity; the faces take theirs.
// Sizes beyond the limit are left out as in defineMainSizes.
void defineCurveSizes(OverlayLists& lists, const CurveSizes& sizes, const char* functionU8);

// The short curve definition: wider markers and a fresh print allowance.
void defineShortCurves(OverlayLists& lists);

// Every circle set: 1 dot, 1 marker, 200 polylines and 200 segments.
void defineCircleSizes(OverlayLists& lists);

}  // namespace sl::overlay
