// The objects selected in the view layer the window shows, in base order,
// answered from the scene-base map so that they match the hierarchy's bases.
#pragma once

#include <vector>

#include "scene/hierarchy_build.h"

namespace sl::scene {

std::vector<addr_t> selectedObjects(HierarchyCache& cache, Context context);

}  // namespace sl::scene
