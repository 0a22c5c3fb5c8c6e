#include "host/records.h"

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

void reportLoopingList(std::size_t elementsRead) {
  consolef("★★★ListBase 成环: 读了 %zu 个元素后停止\n", elementsRead);
}

}  // namespace sl::host
