// Building, extending and pruning the hierarchy cache. The operations that
// take a context bind it as the binding exports do (runtime/host_context.h)
// and read the bound values from there.
#pragma once

#include <vector>

#include "host/records.h"
#include "scene/hierarchy_cache.h"

namespace sl::scene {

using Context = Ref<host::bContext>;

Ref<host::Scene> sceneOf(Context context);

// The base of object in scene: the cached item, else the first base of the
// scene's default view layer, else of another scene's; the find (or 0) is
// cached. A null scene has no bases.
addr_t baseSearch(HierarchyCache& cache, addr_t object, Ref<host::Scene> scene);

// Gives parent's Vpare one record per child in the scene (in base order) and
// fills the children's own below them; false, changing nothing, when parent
// has no children there.
bool subtreeFill(HierarchyCache& cache, addr_t parent, Ref<host::Scene> scene);

// Enters object in its parent's Vpare and links the parent's own record to
// it; true when the object's base was already cached.
bool upwardLink(HierarchyCache& cache, addr_t object, Ref<host::Scene> scene);
// Gives object a record in parent's Vpare (or relinks the one it has) that
// points at the object's own Vpare.
void attachToParent(HierarchyCache& cache, addr_t object, addr_t parent, Ref<host::Scene> scene);

// One record for each parent met in the scene's default view layer that has
// no entry yet: the first child found.
void seedParentEntries(HierarchyCache& cache, Ref<host::Scene> scene);

// The scene-base map from the working view layer of every scene of the bound
// Main; reset replaces items, otherwise only missing ones are added.
void fillSceneBases(HierarchyCache& cache, bool reset);

void buildHierarchy(HierarchyCache& cache, Context context);
void rebuildHierarchy(HierarchyCache& cache, Context context);
void refillSceneBases(HierarchyCache& cache, Context context, bool reset);
// Refills the scene-base map unless the context's scene has an item for object.
void ensureObjectBase(HierarchyCache& cache, addr_t object, Context context);
void discardHierarchy(HierarchyCache& cache);
void enterObject(HierarchyCache& cache, addr_t object, Context context);
void linkObject(HierarchyCache& cache, addr_t object, Context context);
void takeObjectOut(HierarchyCache& cache, addr_t object, Ref<host::Scene> scene);

// "★ 罒Map Mt.empty()= 1", printed where an empty map or entry is met.
void printEmptyMap();

}  // namespace sl::scene
