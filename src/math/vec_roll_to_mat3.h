#pragma once

#include <cstdint>

#include "math/matrix.h"

namespace sl {

// The host's bone-frame routines changed in Blender 3.0: near −Y the roll-0
// frame uses other thresholds and recomputes 1 + nor.y from x² + z², and the
// roll of a matrix is the twist of its quaternion rather than an atan2 of
// two matrix elements. Each host build reads by its own.
enum class RollRoutine : std::uint8_t { blender280, blender30 };

// The host's bone frame: the rotation that carries the Y axis onto the unit
// direction nor, turned by roll about nor, by the routine of the given host
// version. A nor that is neither unit length nor zero (squared length off by
// 2e-4 or more) is reported and still used.
void vec_roll_to_mat3_normalized(const float3& nor, float roll, mat3& mat, RollRoutine routine);

}  // namespace sl
