#include "math/table_lookup.h"

#include <bit>
#include <cstdint>

namespace sl::table_lookup {
namespace {

// The key of a magnitude, with kKeys + 1 for those past the last key, so
// that it never falls as the magnitude grows.
int rank(float a) {
  const double scaled = static_cast<double>(a) / kStep;
  if (scaled >= kKeys + 0.5) return kKeys + 1;
  return nearestKeyByDivision(a);
}

// The least non-negative float of rank k or above: non-negative floats
// order as their bit patterns do.
float leastOfRank(int k) {
  std::uint32_t below = 0;                              // rank(0) is 0 < k
  std::uint32_t atOrAbove = std::bit_cast<std::uint32_t>(2.0f);  // rank kKeys + 1
  while (atOrAbove - below > 1) {
    const std::uint32_t mid = below + (atOrAbove - below) / 2;
    if (rank(std::bit_cast<float>(mid)) >= k) {
      atOrAbove = mid;
    } else {
      below = mid;
    }
  }
  return std::bit_cast<float>(atOrAbove);
}

}  // namespace

int nearestKeyByDivision(float x) {
  const double scaled = std::fabs(static_cast<double>(x)) / kStep;
  if (!(scaled >= 0.5 && scaled < kKeys + 0.5)) return 0;
  return static_cast<int>(scaled + 0.5);
}

Tables buildTables() {
  Tables built;
  for (int k = 1; k <= kKeys; ++k) {
    const double key = k * kStep;
    built.acos[k] = static_cast<float>(std::acos(key));
    built.cos[k] = static_cast<float>(std::cos(key));
    built.square[k] = static_cast<float>(key * key);
  }
  for (int k = 1; k <= kKeys + 1; ++k) built.bound[k] = leastOfRank(k);
  return built;
}

}  // namespace sl::table_lookup
