#include "hair/state/setting_ranges.h"

#include <cstdint>
#include <string_view>

namespace sl::hair {

namespace {

// Lengths are in scene units; a million keeps squared lengths and sums of
// them far inside the float range.
constexpr double kMostLength = 1e6;
constexpr double kMostInt = INT32_MAX;

constexpr SettingRange kRanges[] = {
    {u"ip毛发数", 0, kMostInt, true},          // and at most the system's hairs
    {u"iip毛点数Now", 2, 1000, true},          // rows along the longest hair
    {u"iip分段数增加", -1000, 1000, true},     // rows added to (or taken from) every hair
    {u"iip曲点分段数", 4, 32, true},           // curve samples per key segment
    {u"iip栋数", 1, 4, true},                  // columns of a strip
    {u"ip减栋数", -3, 0, true},                // offset of the weighted columns: 1 to 4 of them
    {u"ip夹角精减fac", 90, 180, true},         // degrees
    {u"iip毛点数Max", 1, 1000000, true},       // the largest key count found
    {u"fp最长毛", 0, kMostLength, false},
    {u"fp节偏移", 0, 2, false},                // beyond, a gap between rows turns negative
    {u"fp删除距离fac", 0, kMostLength, false},
    {u"fpUV缩放因子", 0.01, 100, false},
    {u"fp宽因子", 0, 100, false},
    {u"fp自动宽因子", 0, 2, false},            // widening per extra column, as a share
    {u"fp根宽", 0, kMostLength, false},
    {u"fp中宽", 0, kMostLength, false},
    {u"fp尾宽", 0, kMostLength, false},
    {u"fp宽指数", 0, 16, false},
    {u"fp根延长", 0, kMostLength, false},
    {u"fp弓因子", -4, 4, false},               // half widths
    {u"fp扭曲距离阈值", 0, kMostLength, false},
};

}  // namespace

std::span<const SettingRange> settingRanges() { return kRanges; }

const SettingRange* rangeOf(const char16_t* name) {
  if (name == nullptr) return nullptr;
  const std::u16string_view wanted(name);
  for (const SettingRange& r : kRanges) {
    if (wanted == r.name) return &r;
  }
  return nullptr;
}

}  // namespace sl::hair
