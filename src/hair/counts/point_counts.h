// Per-hair rows, columns and resampled points of the current system.
#pragma once

#include "host/records.h"

namespace sl::hair {

struct HairState;

// The largest parent point count of the system (and the point budget of its
// children or curves), adopted into or limiting "iip毛点数Now"; -2 when
// children are asked for but not loaded.
int maxHairPoints(HairState& s, host::Ref<host::Object> holder, host::Ref<host::ParticleSystem> system, bool adopt);

// Rows, columns and resampled points of every hair, when the hair or face
// point counts changed.
void countHairPointsAndFaces(HairState& s, host::Ref<host::Object> scalp, host::Ref<host::Object> holder,
                             host::Ref<host::ParticleSystem> system, bool weighted);

}  // namespace sl::hair
