#pragma once

#include "math/matrix.h"

namespace sl {

// The host's bone frame: the rotation that carries the Y axis onto the unit
// direction nor, turned by roll about nor. A nor that is neither unit length
// nor zero (squared length off by 2e-4 or more) is reported and still used.
void vec_roll_to_mat3_normalized(const float3& nor, float roll, mat3& mat);

}  // namespace sl
