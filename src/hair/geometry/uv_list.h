// The strip build's texture coordinates, per polygon in corner order.
#pragma once

#include <cstdint>

#include "hair/state/list_table.h"

namespace sl::hair {

// One texture coordinate of a polygon corner, laid out as the host's MLoopUV.
struct UvCorner {
  float u;
  float v;
  std::int32_t flag;
};
static_assert(sizeof(UvCorner) == 12);
// Per polygon, its corners' texture coordinates in corner order. SetUV
// takes the address of a list of this type as its UV source.
using UvList = ListTable<UvCorner>;

}  // namespace sl::hair
