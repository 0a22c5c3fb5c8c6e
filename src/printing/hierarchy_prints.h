// The hierarchy cache and pose-bone maps printed to the console, four levels
// deep from each entry.
#pragma once

#include "printing/pose_bone_map.h"
#include "scene/hierarchy_cache.h"

namespace sl::printing {

// Each parent with its child records, following each record's link to the
// child's own records down to the fourth level.
void printHierarchyCache(const std::unordered_map<host::addr_t, scene::Vpare>& children);

// The same walk over a pose-bone map, records named by their pose channels.
void printPoseBoneMap(const PoseBoneMap& map);

}  // namespace sl::printing
