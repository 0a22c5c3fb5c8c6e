// The scalp faces near each hair, and the scalp normal under each of its
// resampled points.
#pragma once

#include <cstdint>
#include <vector>

#include "hair/scalp/scalp_mesh.h"
#include "hair/strands/hair_source.h"
#include "hair/state/settings_group.h"

namespace sl::runtime {
class WorkerPool;
}

namespace sl::hair {

// Points of a hair of pointCount points at which the scalp is searched:
// about a third of them, evenly spread, and the tip.
std::vector<int> hairSampleIndices(int pointCount);

// The faces searched for the nearest one: all of them, or on very large
// scalps about one in d, one drawn from each run of d faces by a xorshift
// from drawSeed (the exports take the tick count).
std::vector<int> searchSet(int faceCount, int hairCount, std::uint32_t drawSeed);

struct HairState;

// One empty candidate list per hair for the system (none below 1 hair).
void initCandidateFaces(HairState& s, const HairSource& system, int hairCount);
// Whether the system's candidate lists were just made or hold no hair.
bool candidateFacesEmpty(HairState& s, const HairSource& system);
// Each hair's sorted candidate faces: the rings of the faces nearest its
// sample points, less the faces of the ignore mask. drawSeed thins the
// search on very large scalps (searchSet). The limit that the export passes
// on bounds nothing: within a ball of that radius or beyond, the nearest face
// is the nearest.
void findCandidateFaces(HairState& s, runtime::WorkerPool& pool, const ScalpSource& scalp,
                        const HairSource& system, int hairCount, float boxLimit, bool rebuild,
                        std::uint32_t drawSeed);

// One scalp normal per resampled point of every hair, from the nearest of the
// hair's candidate faces at its sample points, interpolated between them (the
// limit, as for findCandidateFaces, bounds nothing). Both run their hairs on
// the pool's threads.
void faceNormalsAlongHairs(HairState& s, runtime::WorkerPool& pool, const ScalpSource& scalp,
                           const std::uint64_t* systemSlot, int hairCount, std::uint8_t boxLimit, bool rebuild);

}  // namespace sl::hair
