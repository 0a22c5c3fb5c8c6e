// Int arithmetic on values that come from settings or host records: done in
// 64 bits and held to the int range, so that an absurd input gives an
// absurd but defined count instead of an overflow.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace sl {

constexpr int saturateToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

constexpr int saturatingAdd(int a, int b) { return saturateToInt(std::int64_t{a} + b); }

constexpr int saturatingMultiply(int a, int b) { return saturateToInt(std::int64_t{a} * b); }

}  // namespace sl
