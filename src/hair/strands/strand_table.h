// The strand point and length tables of a system, and the longest strand.
#pragma once

#include <span>
#include <vector>

#include "hair/state/flag_sequence.h"
#include "hair/state/per_hair_points.h"
#include "hair/strands/hair_source.h"
#include "hair/state/settings_group.h"
#include "math/vector.h"

namespace sl::runtime {
class WorkerPool;
}

namespace sl::hair {

struct HairState;

// Copies the system's strands (children when the settings ask for them and
// the system has them) into its point table, measures them into its length
// table, writes the longest length to "fp最长毛" and returns it (-1 without
// strands). With a pool the copy and the lengths run on its threads.
float buildStrandTable(HairState& s, const SettingsGroup& settings, const HairSource& system,
                       runtime::WorkerPool* pool = nullptr);

// Point count of strand index of the system's loaded hair, from the children
// when withChildren is set and the system has them; -1 when the parents are
// not loaded or the index lies outside the strands. The system's hair entry
// becomes the current one.
int strandPointCount(HairState& s, const HairSource& system, int index, bool withChildren);

// Sum of the distances between consecutive points.
float strandLength(std::span<const float3> points);

// The largest of a system's strand lengths, -1 without any.
float longestStrandLength(const std::vector<float>* lengths);

// Marks in the removed-hair flags every hair whose strand has no points (no
// keys, or keys that were not finite), so that the build leaves it out as it
// leaves out a removed hair.
void markStrandlessHairs(const PerHairPoints* strands, 卍Bool& removed);

// Marks as markStrandlessHairs does, and also every hair of length 0 (its
// points closer together than the float precision of its root allows),
// whose strip would have faces without area; one console line counts those.
void markHairsWithoutStrips(const PerHairPoints* strands, 卍Bool& removed);

}  // namespace sl::hair
