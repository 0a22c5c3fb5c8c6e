// Three edit bones made planar, then rolled so that each bone's Z axis lies
// along the normal of the plane it spans with its neighbour.
#pragma once

#include "host/records.h"

namespace sl::armature {

// Flattens the chain as its rest-bone twin does, on EditBone.head and tail:
// b's ends move onto the plane through a's head, c's tail and b's midpoint,
// a's tail and c's head with them. Then each pair (a, b) and (b, c) sets
// the rolls of its two bones from the pair's normal n = (second tail − first
// head) × first direction, or −n with flipZ; the pair (b, c) sets b's roll
// last. A chain that spans no plane is left as it is; a bone whose frame
// has no direction or no normal keeps its roll. Both print the collinear
// line of the missing axis.
void alignEditChainWithRolls(host::Ref<host::EditBone> a, host::Ref<host::EditBone> b, host::Ref<host::EditBone> c,
                             bool flipZ);

}  // namespace sl::armature
