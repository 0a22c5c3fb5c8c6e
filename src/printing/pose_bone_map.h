// The shape of a pose-bone hierarchy map: per key record, the records of
// the bones below it, each naming its pose channel, its parent record and
// its own child records. The library builds no such map yet; the printer
// takes any map of this shape.
#pragma once

#include <unordered_map>
#include <vector>

#include "host/records.h"

namespace sl::printing {

struct PoseBoneRecord {
  host::addr_t self = 0;                   // the bone's bPoseChannel
  const PoseBoneRecord* parent = nullptr;  // its parent's record
  std::vector<const PoseBoneRecord*> children;
};

using PoseBoneMap = std::unordered_map<const PoseBoneRecord*, std::vector<const PoseBoneRecord*>>;

}  // namespace sl::printing
