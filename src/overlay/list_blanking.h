// Blanking the draw lists between overlays (every float of an entry set to
// 0), and switching lists off. A blanked entry reads as empty to the
// projection, which then blanks the caller's entry too.
#pragma once

#include <cstdint>

#include "overlay/draw_lists.h"

namespace sl::overlay {

// With keep >= 0 each main list keeps its entries up to index keep and blanks
// the later ones up to the first that already reads as empty; with a
// negative keep it blanks the entries up to and including its stored draw
// count that do not read as empty. The main dots' draw count becomes 0.
void blankMainLists(OverlayLists& lists, std::int32_t keep);

// The polylines and dots of curve sets 1 to 3, the faces and the markers.
void blankCurveLists(OverlayLists& lists, std::int32_t keep);

// Sets -1 on the dot and polyline counts of curve sets 1 to 3, the main
// segment and marker counts and the face count.
void switchListsOff(OverlayLists& lists);

}  // namespace sl::overlay
