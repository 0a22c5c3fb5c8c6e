// Which hairs the strip build leaves out because they run too close to
// another hair.
#pragma once

#include "hair/state/flag_sequence.h"
#include "host/records.h"

namespace sl::hair {

struct HairState;

// Fills the system's removed-hair flags (1 = removed) for hairCount hairs:
// around each hair not yet removed, taken in index order, its nearest roots
// are found (candidates farther than prefilter on an axis are left out when
// prefilter is above 0), and every such neighbour whose points lie on
// average closer than distance to the centre hair's is removed. Hairs that
// weigh above 0.7 in the scalp's "sp权remove" group are restored. The
// strands come from the system's strand point table, which is in world space
// already: roots and points are compared as it holds them, whatever the
// scalp's matrix.
卍Bool& removeCloseHairs(HairState& s, host::Ref<host::Object> scalp, host::Ref<host::Object> holder,
                         host::Ref<host::ParticleSystem> system, bool withChildren, int hairCount, float prefilter,
                         float distance);

}  // namespace sl::hair
