// Per-hair rows, columns and resampled points of the current system.
#pragma once

#include "hair/scalp/scalp_mesh.h"
#include "hair/strands/hair_source.h"
#include "hair/state/settings_group.h"

namespace sl::runtime {
class WorkerPool;
}

namespace sl::hair {

struct HairState;

// The largest parent point count of the system (and the point budget of its
// children or curves), adopted into or limiting "iip毛点数Now" (written
// within the setting's range, as its readers take it); -2 when
// children are asked for but not loaded. The curve fits run on the pool.
int maxHairPoints(HairState& s, runtime::WorkerPool& pool, const SettingsGroup& settings,
                  const HairSource& system, bool adopt);

// Rows, columns and resampled points of every hair, when the hair or face
// point counts changed; the hairs run on the pool.
void countHairPointsAndFaces(HairState& s, runtime::WorkerPool& pool, const ScalpSource& scalp,
                             const SettingsGroup& settings, const HairSource& system, bool weighted);

}  // namespace sl::hair
