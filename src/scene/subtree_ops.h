// Queries and operations on an object's cached subtree: its records, its
// child counts, hiding and showing through the add-on's visibility
// properties, and unhiding or selecting through the host's flags.
#pragma once

#include <vector>

#include <cstdint>

#include "scene/hierarchy_build.h"

namespace sl::scene {

// The records of object's Vpare in order; with deep, each followed by the
// records below it (pre-order). Room is reserved for five records per entry
// of the children map.
Vpare childRecords(HierarchyCache& cache, addr_t object, bool deep);

// iΔ有无效物pare: whether the cached subtree holds a dead object.
bool subtreeHoldsDeadObject(HierarchyCache& cache, addr_t object);

// Children of object over every scene's working view layer, one per base:
// all of them, and those not hidden in the viewport.
struct ChildCounts {
  std::int32_t all = 0;
  std::int32_t visible = 0;
};
ChildCounts countChildren(addr_t object);

// 隐显o属性 with mode 1 (show) or any other (hide).
void changeVisibility(HierarchyCache& cache, addr_t object, Context context, bool show, bool subtree, bool self);

// The operations of Θ.
enum class FlagOp { select, unhide, renderUnhide };
struct FlagRequest {
  bool children;
  bool self;
  bool redraw;
  FlagOp op;
};
void applyToSubtree(HierarchyCache& cache, addr_t object, Context context, const FlagRequest& request);

// LinkO's bookkeeping: the context's scene gets a scene-base entry; an empty
// entry, or a context without a scene, is printed.
void noteLinkedScene(HierarchyCache& cache, Context context);
// UnlinkO: the first base of the scene's legacy base list leaves the list.
void unlinkFirstLegacyBase(Ref<host::Scene> scene);

// outline_delete_hierarchy: visits the bases below base in the scene's
// default view layer, each once, in list order, and gives them; changes
// nothing.
std::vector<addr_t> walkBasesBelow(Ref<host::Scene> scene, Ref<host::Base> base);

}  // namespace sl::scene
