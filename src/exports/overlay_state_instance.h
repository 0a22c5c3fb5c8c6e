// The overlay family's process-wide state: the draw lists and the
// node-editor regions. The exports hand them to the overlay code they call.
#pragma once

#include "overlay/draw_lists.h"
#include "overlay/node_overlay.h"

namespace sl::overlay {

extern OverlayLists overlayListsG;
extern NodeOverlay nodeOverlayG;

}  // namespace sl::overlay
