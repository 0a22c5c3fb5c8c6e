// Particle-edit helpers that select what crowds the hair: the surplus keys of
// densely keyed hairs, and the hairs whose roots crowd another's, for the user
// to delete.
#pragma once

#include "host/records.h"

namespace sl::hair {

struct HairState;

// Marks every hair's first key, then either selects all keys of the longest
// hair (wholeLongest), or, in every hair keyed at least twice as densely as
// the longest, selects the keys between every m-th one (m the integer part of
// the density ratio) so that deleting them evens out the key spacing.
void selectClosePoints(host::Ref<host::ParticleSystem> system, bool wholeLongest);

// In particle order, every hair not yet selected picks its two nearest roots
// among the hairs not yet taken (within boxLimit on every axis when above 0),
// and those two hairs are selected. Roots are the first keys' world_co, which
// is in world space already, and are compared as they stand.
void selectCloseHairs(HairState& s, host::Ref<host::ParticleSystem> system, float boxLimit);

}  // namespace sl::hair
