#include "math/table_lookup.h"

#include <array>
#include <cmath>

namespace sl {
namespace {

constexpr int kKeys = 1000;
constexpr double kStep = 0.001;
constexpr float kPi = 3.14159265358979323846f;

struct Tables {
  std::array<float, kKeys + 1> acos{};  // entry k holds f(k × 0.001); entry 0 unused
  std::array<float, kKeys + 1> cos{};
  std::array<float, kKeys + 1> square{};
};

const Tables& tables() {
  static const Tables t = [] {
    Tables built;
    for (int k = 1; k <= kKeys; ++k) {
      const double key = k * kStep;
      built.acos[k] = static_cast<float>(std::acos(key));
      built.cos[k] = static_cast<float>(std::cos(key));
      built.square[k] = static_cast<float>(key * key);
    }
    return built;
  }();
  return t;
}

// The key number nearest |x|, or 0 when |x| is nearer no key (NaN included).
int nearestKey(float x) {
  const double scaled = std::fabs(static_cast<double>(x)) / kStep;
  if (!(scaled >= 0.5 && scaled < kKeys + 0.5)) return 0;
  return static_cast<int>(scaled + 0.5);
}

}  // namespace

float tableAcos(float x) {
  const int k = nearestKey(x);
  if (k == 0) return std::acos(x);
  const float a = tables().acos[k];
  return x < 0.0f ? kPi - a : a;
}

float tableCos(float x) {
  const int k = nearestKey(x);
  return k == 0 ? std::cos(x) : tables().cos[k];
}

float tableSquare(float x) {
  const int k = nearestKey(x);
  return k == 0 ? x * x : tables().square[k];
}

}  // namespace sl
