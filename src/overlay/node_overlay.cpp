/*
 * Finds the node editors on the current screen that show one of the add-on's trees, and turns the
 * positions marked in them into pixel lines for a caller's buffer. Loading walks the screen's
 * areas, their spaces and then the area's regions, and stores one entry per region address in the
 * shared NodeOverlay. Writing looks a region up by that same address, so it yields lines only
 * after a load has found the region and marks have been put in its entry.
 */
#include "overlay/node_overlay.h"

#include <cmath>
#include <cstring>

#include "diagnostics/report.h"
#include "host/host_values.h"

namespace sl::overlay {
namespace {
namespace F = host::fields;
using host::Ref;

constexpr char kSourceLabel[] = "BlenderLib/global/ZOZA_global";
constexpr std::int32_t kMarkLineHeight = 40;
constexpr std::int32_t kOutOfRange = INT32_MIN;

bool namesAddonTree(const char* name) { return std::strncmp(name, kAddonTreeType, 64) == 0; }

// The node tree of a node-editor space when it is one of the add-on's.
Ref<host::bNodeTree> addonTreeOf(Ref<host::SpaceLink> space) {
  // The type test has to come first, because the next line reinterprets the same address as a
  // SpaceNode.
  if (space.get(F::SpaceLink::spacetype) != host::kSpaceNode) return {};
  const Ref<host::SpaceNode> node(space.addr());
  if (!namesAddonTree(node.ptr(F::SpaceNode::tree_idname))) return {};
  const Ref<host::bNodeTree> tree(node.get(F::SpaceNode::nodetree));
  if (!tree || !namesAddonTree(tree.ptr(F::bNodeTree::idname))) return {};
  return tree;
}

Ref<host::ARegion> firstWindowRegion(Ref<host::ScrArea> area) {
  Ref<host::ARegion> found;
  host::forEachInList<host::ARegion>(area.get(F::ScrArea::regionbase), [&](Ref<host::ARegion> region) {
    if (region.get(F::ARegion::regiontype) != host::kRegionWindow) return true;
    found = region;
    return false;
  });
  return found;
}

// Goes through the area's whole space list. Two matching spaces of one area share its first window
// region, so the later one's tree replaces the earlier one's.
void addNodeEditor(NodeOverlay& overlay, Ref<host::ScrArea> area) {
  host::forEachInList<host::SpaceLink>(area.get(F::ScrArea::spacedata), [&](Ref<host::SpaceLink> space) {
    const Ref<host::bNodeTree> tree = addonTreeOf(space);
    if (!tree) return;
    const Ref<host::ARegion> region = firstWindowRegion(area);
    if (!region) return;
    if (!overlay.firstRegion) {
      overlay.firstRegion = region;
      overlay.firstView2d = region.sub(F::ARegion::v2d).addr();
    }
    NodeRegion& entry = overlay.regions[region.addr()];
    entry.tree = tree.addr();
    entry.marks.clear();
  });
}

// The upper bound is 2^31 itself and is excluded, since a float cannot hold INT32_MAX exactly. The
// cast drops the fraction towards zero, so -3.7 gives -3.
std::int32_t toRegionPixel(float v) {
  // NaN fails both tests and lands out of range too.
  if (!(v >= -2147483648.0f && v < 2147483648.0f)) return kOutOfRange;
  return static_cast<std::int32_t>(v);
}

// mask.min + (v - cur.min) / (cur.max - cur.min) * (mask.max - mask.min)
std::int32_t viewToRegion(float v, float curMin, float curMax, std::int32_t maskMin, std::int32_t maskMax) {
  // The subtraction is done in 64 bits so that extreme mask edges cannot overflow. With v = 50,
  // cur 0 to 200 and mask 0 to 799, the result is 0.25 * 799 = 199.75, hence pixel 199.
  const auto maskSize = static_cast<float>(std::int64_t{maskMax} - maskMin);
  return toRegionPixel(static_cast<float>(maskMin) + (v - curMin) / (curMax - curMin) * maskSize);
}

}  // namespace

std::int32_t viewToRegionX(Ref<host::View2D> v2d, float x) {
  const float* cur = v2d.ptr(F::View2D::cur);
  const std::int32_t* mask = v2d.ptr(F::View2D::mask);
  return viewToRegion(x, cur[0], cur[1], mask[0], mask[1]);
}

std::int32_t viewToRegionY(Ref<host::View2D> v2d, float y) {
  const float* cur = v2d.ptr(F::View2D::cur);
  const std::int32_t* mask = v2d.ptr(F::View2D::mask);
  return viewToRegion(y, cur[2], cur[3], mask[2], mask[3]);
}

void loadNodeRegions(NodeOverlay& overlay, Ref<host::bContext> context, bool reload) {
  if (!reload && overlay.firstRegion) return;
  // Cleared before the screen is checked, so a context without a screen leaves the map empty.
  overlay.regions.clear();
  const Ref<host::bScreen> screen(context.get(F::bContext::wm_screen));
  if (!screen) {
    SL_REPORT(SL_U8("Δ载入v2dLIB"), "screen 二二 Ψ0", "◆", "__");
    return;
  }
  host::forEachInList<host::ScrArea>(screen.get(F::bScreen::areabase), [&](Ref<host::ScrArea> area) {
    if (area.get(F::ScrArea::spacetype) == host::kSpaceNode) addNodeEditor(overlay, area);
  });
}

std::int32_t writeMarkLines(const NodeOverlay& overlay, Ref<host::ARegion> region, const Rgba& colour,
                            MarkLine* buffer) {
  const auto found = overlay.regions.find(region.addr());
  if (found == overlay.regions.end() || found->second.tree == 0) return 0;
  const Ref<host::View2D> v2d = region.sub(F::ARegion::v2d);
  std::int32_t written = 0;
  for (const auto& [key, mark] : found->second.marks) {
    MarkLine& line = buffer[written];
    if (isDegenerate(mark)) {
      for (std::int32_t* c : {&line.x0, &line.y0, &line.x1, &line.y1}) {
        if (*c != 0) *c = 0;
      }
      continue;
    }
    const std::int32_t x = viewToRegionX(v2d, mark.x), y = viewToRegionY(v2d, mark.y);
    line.x0 = x;
    line.y0 = y;
    line.x1 = x;
    // A line near the top of the int range is clipped rather than overflowed.
    line.y1 = y > INT32_MAX - kMarkLineHeight ? INT32_MAX : y + kMarkLineHeight;
    line.r = static_cast<std::int32_t>(colour.r);
    line.g = static_cast<std::int32_t>(colour.g);
    line.b = static_cast<std::int32_t>(colour.b);
    line.drawn = 1;
    ++written;
  }
  return written;
}

}  // namespace sl::overlay
