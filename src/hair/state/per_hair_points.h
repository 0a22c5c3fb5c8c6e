// Points kept per hair (or per face), all of a system's in one table.
#pragma once

#include "hair/state/list_table.h"
#include "math/vector.h"

namespace sl::hair {

using PerHairPoints = ListTable<float3>;

}  // namespace sl::hair
