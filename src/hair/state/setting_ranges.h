// The range of every int and float member of "pp毛发o" that the hair stages
// read. A value outside its range is read as the nearest bound, after one
// console line; so what a setting can make stays bounded by the hairs and
// the points of the system: at most 32 curve samples per key segment, and
// rows per hair at most the points asked for (1000) plus the extra rows
// (1000). The add-on's panel and the command line offer the same ranges.
#pragma once

#include <span>

namespace sl::hair {

struct SettingRange {
  const char16_t* name;
  double least;
  double most;
  bool whole;  // an int setting
};

// Every ranged setting, ints first.
std::span<const SettingRange> settingRanges();
// The range of one setting, or null for a setting without one.
const SettingRange* rangeOf(const char16_t* name);

}  // namespace sl::hair
