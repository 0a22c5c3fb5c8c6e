#include "host/records.h"

#include <cstring>
#include <string>

#include "diagnostics/console.h"

namespace sl::host {

void throwAbsentField(std::size_t row) {
  const FieldInfo& field = kAllFields[row];
  throw AbsentField(std::string(hostBuildName(activeHostBuild())) + " has no " +
                    field.record + "." + field.field);
}

void throwNoRecordSize(const char* record) {
  throw AbsentField(std::string(hostBuildName(activeHostBuild())) + " has no array of " + record);
}

namespace {
addr_t nextOf(addr_t element) {
  addr_t next;
  std::memcpy(&next, reinterpret_cast<const void*>(element), sizeof(next));
  return next;
}
}  // namespace

std::optional<std::size_t> distinctElementsOfLoop(addr_t first) {
  if (first == 0) return std::nullopt;
  // The loop's length: the hare runs ahead of a tortoise that jumps to it at
  // every power of two, until it meets the tortoise or the end of the list.
  addr_t tortoise = first;
  addr_t hare = nextOf(first);
  std::size_t power = 1, length = 1;
  while (hare != tortoise) {
    if (hare == 0) return std::nullopt;
    if (power == length) {
      tortoise = hare;
      power *= 2;
      length = 0;
    }
    hare = nextOf(hare);
    ++length;
  }
  // Where the loop begins: two walkers a loop's length apart meet there.
  tortoise = hare = first;
  for (std::size_t i = 0; i < length; ++i) hare = nextOf(hare);
  std::size_t before = 0;
  while (tortoise != hare) {
    tortoise = nextOf(tortoise);
    hare = nextOf(hare);
    ++before;
  }
  return before + length;
}

void reportLoopingList(std::size_t elementsRead) {
  consolef("★★★ListBase 成环: 读了 %zu 个元素后停止\n", elementsRead);
}

}  // namespace sl::host
