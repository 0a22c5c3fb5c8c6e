#include "math/table_lookup.h"

namespace sl::table_lookup {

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

}  // namespace sl::table_lookup
