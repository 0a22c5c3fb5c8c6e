// Which hairs the strip build leaves out because they run too close to
// another hair.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "hair/state/flag_sequence.h"
#include "hair/state/per_hair_points.h"
#include "hair/scalp/scalp_mesh.h"
#include "hair/strands/hair_source.h"
#include "hair/state/settings_group.h"

namespace sl::hair {

struct HairState;

// Which hairs run too close to a hair searched before them, one flag per
// entry of comparable (1 = removed). strands holds each hair's points, roots
// first (a hair without points has no root and takes part in no
// comparison); comparable[i] is how many of hair i's points are compared, at
// most its strand's. Around each hair not removed so far, taken in index
// order, its nearest roots among the hairs not yet searched around are found
// (as many as the root spacing of the first hairs asks for; those farther
// than prefilter from its root left out when prefilter is above 0), and each
// such neighbour whose first points lie on average closer than distance to
// the centre hair's is removed. Fewer than three hairs remove none.
std::vector<std::uint8_t> closeHairs(const PerHairPoints& strands, std::span<const int> comparable, float prefilter,
                                     float distance);
// The same with every neighbour search a linear scan of the roots: the
// reference that closeHairs keeps to, decision for decision.
std::vector<std::uint8_t> closeHairsByScan(const PerHairPoints& strands, std::span<const int> comparable,
                                           float prefilter, float distance);

// Fills the system's removed-hair flags for hairCount hairs by closeHairs,
// over the system's strand point table, which is in world space already:
// roots and points are compared as it holds them, whatever the scalp's
// matrix, and the prefilter is a distance, the same however the head is
// turned. Hairs that weigh above 0.7 in the scalp's "sp权remove" group are
// restored.
卍Bool& removeCloseHairs(HairState& s, const ScalpSource& scalp, const SettingsGroup& settings,
                         const HairSource& system, bool withChildren, int hairCount, float prefilter,
                         float distance);

}  // namespace sl::hair
