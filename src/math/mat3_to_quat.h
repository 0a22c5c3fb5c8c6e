// The quaternion of a rotation matrix, by the host build's own routine.
#pragma once

#include <cstdint>

#include "math/matrix.h"
#include "math/quat.h"

namespace sl {

// Blender 2.80 takes the quaternion from the trace while it is large enough,
// else from the largest diagonal element, and always normalises. 3.4 first
// turns a mirrored matrix (negative determinant) into its negation and a
// non-finite one into the identity, branches on the signs of the diagonal and
// keeps w non-negative, and still always normalises; 4.2 and later normalise
// only a result whose squared length is off by 6e-4 or more, so a skewed
// matrix's quaternion stays short of unit length.
enum class QuatRoutine : std::uint8_t { blender280, blender34, blender42 };

// The quaternion of the rotation in mat, whose columns may carry scale (the
// host's mat3_to_quat). A column too short to normalise, or one that is not a
// number, counts as zero.
quat mat3_to_quat(const mat3& mat, QuatRoutine routine);

}  // namespace sl
