/*
 * Holds the one definition behind the header's two extern scene objects.
 */
#include "exports/scene_state_instance.h"

namespace sl::scene {

HierarchyCache hierarchyCacheG;
StoredName storedNameG;

}  // namespace sl::scene
