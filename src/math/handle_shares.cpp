#include "math/handle_shares.h"

namespace sl {
namespace {

constexpr float kPi = 3.14159265358979323846f;

}  // namespace

HandleShares handleSharesOfAngle(float angle) {
  const float h = (kPi - angle) * 0.5f;
  const float w = tableCos(h);
  const float s2 = tableSquare(h / (kPi * 0.5f));
  return {1.0f - s2, 2.0f * w + 1.0f};
}

namespace handle_shares {

// The angles as tableAcos gives them for each key and sign.
Table buildTable() {
  Table built;
  const table_lookup::Tables& t = table_lookup::tables();
  built.keys = &t;
  for (int k = 1; k <= table_lookup::kKeys; ++k) {
    const float a = t.acos[static_cast<unsigned>(k)];
    built.byKey[2 * static_cast<unsigned>(k)] = handleSharesOfAngle(a);
    built.byKey[2 * static_cast<unsigned>(k) + 1] = handleSharesOfAngle(kPi - a);
  }
  return built;
}

}  // namespace handle_shares
}  // namespace sl
