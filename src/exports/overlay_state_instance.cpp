/*
 * Holds the one definition behind the header's two extern overlay objects.
 */
#include "exports/overlay_state_instance.h"

namespace sl::overlay {

OverlayLists overlayListsG;
NodeOverlay nodeOverlayG;

}  // namespace sl::overlay
