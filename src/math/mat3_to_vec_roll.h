// The roll of a bone frame: the turn about its own Y axis (column 1) that
// carries the frame the host builds for that direction with roll 0 onto it
// (the host's mat3_to_vec_roll).
#pragma once

#include <optional>

#include "math/matrix.h"
#include "math/vec_roll_to_mat3.h"

namespace sl {

// vec, when given, gets column 1 of m as it stands. With R = Z⁻¹ · m, Z the
// roll-0 frame of the unit column 1 by the routine's own frame and Z⁻¹ its
// adjugate inverse, the roll is atan2(R[2][0], R[2][2]) for 2.80 and, for
// 3.0 and later, the twist about Y of R's quaternion, 2·atan2(q.y, q.w) with
// q.w ≥ 0 (the two agree for a pure turn about Y). However short, column 1 gives its
// direction; one that cannot be normalised (zero, beyond a float length
// either way, or not finite) has no roll, nor has a matrix whose roll is not
// finite: nullopt, where the host's unguarded normalise would spread NaN.
std::optional<float> mat3_to_vec_roll(const mat3& m, float3* vec, RollRoutine routine);

}  // namespace sl
