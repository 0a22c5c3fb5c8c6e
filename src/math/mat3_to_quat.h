#pragma once

#include "math/matrix.h"
#include "math/quat.h"

namespace sl {

// The unit quaternion of the rotation in mat, whose columns may carry scale
// (the host's mat3_to_quat). A zero column stays zero.
quat mat3_to_quat(const mat3& mat);

}  // namespace sl
