// The node-editor overlay: the regions of the node editors that show the
// add-on's own node trees, each with a set of marked view positions, and the
// short vertical lines drawn at the marks of the region being drawn.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "host/records.h"
#include "math/vector.h"
#include "overlay/caller_entries.h"
#include "overlay/draw_lists.h"

namespace sl::overlay {

// The add-on's node tree type, as the editors and the trees name it.
inline constexpr char kAddonTreeType[] = "velmor_nodes";

struct NodeRegion {
  host::addr_t tree = 0;
  // Marked positions by key: x and y in the region's view coordinates; a
  // mark whose vector is (nearly) zero is an empty slot.
  std::unordered_map<std::uint64_t, float3> marks;
};

struct NodeOverlay {
  std::unordered_map<host::addr_t, NodeRegion> regions;  // by region address
  // The first node region found and its View2D: set once a load found one.
  host::Ref<host::ARegion> firstRegion;
  host::addr_t firstView2d = 0;
};

// Rebuilds the region map from the context's screen when reload is set or no
// node region was found yet; every region found starts without marks.
// Reports a context without a screen.
void loadNodeRegions(NodeOverlay& overlay, host::Ref<host::bContext> context, bool reload);

// Writes one line 40 pixels high from each mark of the region's entry (in
// the map's order) and gives the number written; an empty mark clears the
// line at the next position without taking it. The buffer holds one line per
// mark of that region.
std::int32_t writeMarkLines(const NodeOverlay& overlay, host::Ref<host::ARegion> region, const Rgba& colour,
                            MarkLine* buffer);

// A view coordinate mapped to region pixels by the View2D's cur and mask
// rectangles: truncated, and -2147483648 when outside the int range.
std::int32_t viewToRegionX(host::Ref<host::View2D> v2d, float x);
std::int32_t viewToRegionY(host::Ref<host::View2D> v2d, float y);

}  // namespace sl::overlay
