// The strip build's texture coordinates, per polygon in corner order, and
// what a build made them from.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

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

// The rows of a strip build: per hair, up to the hair that ended the build,
// its kind and point count and the point index of each row, root first. The
// texture coordinates follow from them and "fpUV缩放因子" alone.
struct StripRows {
  struct Hair {
    std::int32_t columns = 0;  // 0 for a hair left out
    bool closed = false;
    std::int32_t pointCount = 0;

    bool operator==(const Hair&) const = default;
  };
  std::vector<Hair> hairs;
  ListTable<std::int32_t> rows;
  std::uint32_t uvScaleBits = 0;  // "fpUV缩放因子", bit for bit

  bool operator==(const StripRows&) const = default;
};

// What the UV list holds: the rows it was made from, while the list stands
// at the revision it had then.
struct UvListSource {
  StripRows rows;
  std::optional<std::uint64_t> revision;
};

}  // namespace sl::hair
