// Function values from precomputed tables of 1000 keys, 0.001 to 1.000 in
// steps of 0.001, as the curve handles are built: the key nearest the
// argument answers. Negative arguments go through symmetry; arguments whose
// magnitude rounds to no key (below 0.0005, or past 1.0005) get the exact
// function. Results agree with the exact functions to within the key step.
// Inline, since the curve fits look up three values per node.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace sl {
namespace table_lookup {

inline constexpr int kKeys = 1000;
inline constexpr double kStep = 0.001;

struct Tables {
  std::array<float, kKeys + 1> acos{};  // entry k holds f(k × 0.001); entry 0 unused
  std::array<float, kKeys + 1> cos{};
  std::array<float, kKeys + 1> square{};
  // Entry k (1..kKeys) is the least magnitude whose key is k or above;
  // entry kKeys + 1 the least one past the last key.
  std::array<float, kKeys + 2> bound{};
};

// The key number nearest |x|: |x| / 0.001 in double, rounded half up, or 0
// when that is below 0.5 or from kKeys + 0.5 on (NaN included).
int nearestKeyByDivision(float x);

Tables buildTables();

inline const Tables& tables() {
  static const Tables t = buildTables();
  return t;
}

// The same key as nearestKeyByDivision, found without a division: |x| × 1000
// lands on the key or beside it, and the bounds settle which.
inline int nearestKey(const Tables& t, float x) {
  const float a = std::fabs(x);
  if (!(a >= t.bound[1] && a < t.bound[kKeys + 1])) return 0;
  const int k = std::clamp(static_cast<int>(a * 1000.0f + 0.5f), 1, kKeys);
  if (a < t.bound[static_cast<unsigned>(k)]) return k - 1;
  if (a >= t.bound[static_cast<unsigned>(k) + 1]) return k + 1;
  return k;
}

}  // namespace table_lookup

// arguments in [−1, 1]
inline float tableAcos(float x) {
  constexpr float kPi = 3.14159265358979323846f;
  const table_lookup::Tables& t = table_lookup::tables();
  const int k = table_lookup::nearestKey(t, x);
  if (k == 0) return std::acos(x);
  const float a = t.acos[static_cast<unsigned>(k)];
  return x < 0.0f ? kPi - a : a;
}

inline float tableCos(float x) {
  const table_lookup::Tables& t = table_lookup::tables();
  const int k = table_lookup::nearestKey(t, x);
  return k == 0 ? std::cos(x) : t.cos[static_cast<unsigned>(k)];
}

inline float tableSquare(float x) {
  const table_lookup::Tables& t = table_lookup::tables();
  const int k = table_lookup::nearestKey(t, x);
  return k == 0 ? x * x : t.square[static_cast<unsigned>(k)];
}

}  // namespace sl
