// Whether the cached subtrees still hold live objects, and the checks that
// rebuild the cache when they do not.
#pragma once

#include "scene/hierarchy_build.h"

namespace sl::scene {

// The validation walk: true when a record below (and including) v names an
// object that fails the sanity test.
bool holdsDeadObject(const Vpare& v);

// i凷空o: 0 with no context or after a first build, 2 when object's subtree
// is sound or was entered now, -1 after a rebuild.
int checkSubtree(HierarchyCache& cache, Context context, addr_t object);
// i凷空1场o: the same for one scene, extending the cache instead of
// rebuilding it.
int checkSubtreeInScene(HierarchyCache& cache, Ref<host::Scene> scene, addr_t object);

}  // namespace sl::scene
