// Hair weights from the scalp's vertex groups, and the per-face ignore mask.
#pragma once

#include <vector>

#include "hair/scalp/scalp_mesh.h"
#include "hair/strands/hair_source.h"
#include "hair/state/settings_group.h"

namespace sl::runtime {
class WorkerPool;
}

namespace sl::hair {

struct HairState;

// Which vertex-group setting a weight export reads, and the table it fills.
enum class HairWeightKind { segments, columns, triangles };

// Maps the group named by the kind's setting onto the system's hairs, on
// the pool's threads.
void computeHairWeights(HairState& s, runtime::WorkerPool& pool, HairWeightKind kind, const ScalpSource& scalp,
                        const SettingsGroup& settings, const HairSource& system, int power);

// Each hair's weight from the scalp vertices nearest its root (k = 4, or the
// vertex count when smaller), blended by inverseDistanceWeights. With no
// result list, or no weights for the group, the shared vertex weights become
// zeros instead. A limit above 0 skips vertices outside that box, unless no
// vertex lies within: then the root takes its nearest vertices. With a pool
// the roots are weighed on its threads.
void mapWeightsOntoHairs(HairState& s, const ScalpSource& scalp, const HairSource& system,
                         const char* groupName, int power, bool withChildren, float limit, std::vector<float>* result,
                         runtime::WorkerPool* pool = nullptr);

// Marks in the face-ignore mask every polygon around a vertex whose weight in
// the group is above 0.2; gives the number of marks, -1 without a name.
int markIgnoredFaces(HairState& s, const ScalpSource& scalp, const char* groupName);

}  // namespace sl::hair
