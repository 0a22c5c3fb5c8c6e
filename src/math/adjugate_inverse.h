// The 3x3 inverse the bone roll is computed with (the host's invert_m3_m3).
#pragma once

#include "math/matrix.h"

namespace sl {

// The adjugate of m (the transposed cofactors), as the host forms it.
mat3 adjoint_m3(const mat3& m);

// The host's determinant_m3_array, expanded along column 0.
float determinant_m3(const mat3& m);

// inverse = the adjugate of m times 1 / det(m). A zero determinant leaves the
// adjugate undivided and gives false, as the host does.
bool invert_m3_m3(mat3& inverse, const mat3& m);

}  // namespace sl
