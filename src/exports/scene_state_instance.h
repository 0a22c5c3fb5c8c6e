// The scene data layer's process-wide state: the hierarchy cache and the
// stored name. The exports hand them to the scene code they call.
#pragma once

#include "scene/hierarchy_cache.h"
#include "scene/stored_name.h"

namespace sl::scene {

extern HierarchyCache hierarchyCacheG;
extern StoredName storedNameG;

}  // namespace sl::scene
