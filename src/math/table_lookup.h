// Function values from precomputed tables of 1000 keys, 0.001 to 1.000 in
// steps of 0.001, as the curve handles are built: the key nearest the
// argument answers. Negative arguments go through symmetry; arguments whose
// magnitude rounds to no key (below 0.0005, or past 1.0005) get the exact
// function. Results agree with the exact functions to within the key step.
// Inline, since the curve fits look up three values per node.
#pragma once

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
};

// Built on first use.
const Tables& tables();

// The key number nearest |x|, or 0 when |x| is nearer no key (NaN included).
inline int nearestKey(float x) {
  const double scaled = std::fabs(static_cast<double>(x)) / kStep;
  if (!(scaled >= 0.5 && scaled < kKeys + 0.5)) return 0;
  return static_cast<int>(scaled + 0.5);
}

}  // namespace table_lookup

// arguments in [−1, 1]
inline float tableAcos(float x) {
  constexpr float kPi = 3.14159265358979323846f;
  const int k = table_lookup::nearestKey(x);
  if (k == 0) return std::acos(x);
  const float a = table_lookup::tables().acos[static_cast<unsigned>(k)];
  return x < 0.0f ? kPi - a : a;
}

inline float tableCos(float x) {
  const int k = table_lookup::nearestKey(x);
  return k == 0 ? std::cos(x) : table_lookup::tables().cos[static_cast<unsigned>(k)];
}

inline float tableSquare(float x) {
  const int k = table_lookup::nearestKey(x);
  return k == 0 ? x * x : table_lookup::tables().square[static_cast<unsigned>(k)];
}

}  // namespace sl
