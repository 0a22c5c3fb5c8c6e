// The face whose centre is nearest a point, among a list of faces, by a
// linear scan: the first found wins a tie, a later face replaces it only when
// strictly nearer; distances count at least 1e-5.
#pragma once

#include <span>

#include "math/vector.h"

namespace sl::hair {

// -1 when no face qualifies. With limit above 0 a face whose centre lies
// farther than limit from p on any axis is skipped.
int nearestFaceCentre(const float3& p, std::span<const float3> centres, std::span<const int> faces, float limit);

// As nearestFaceCentre, searching again without the limit when the limit
// leaves no face.
int nearestFaceCentreOrAny(const float3& p, std::span<const float3> centres, std::span<const int> faces, float limit);

}  // namespace sl::hair
