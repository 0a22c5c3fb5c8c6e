// How much of a corner's edges its curve handles take, by the corner's
// angle: with h half the turn at the corner (from the table acos of the
// cosine between the edges), the shares 1 − s² (s² the table square of
// h / (π/2)) and 2w + 1 (w the table cosine of h) that divide each edge's
// length into its handle's, as length × (1 − s²) / (2w + 1).
#pragma once

#include <array>
#include <cmath>

#include "math/table_lookup.h"

namespace sl {

struct HandleShares {
  float kept;     // 1 − s²
  float divisor;  // 2w + 1
};

// From the corner's angle (the table acos of its cosine).
HandleShares handleSharesOfAngle(float angle);

namespace handle_shares {

// Entry 2k + n: the shares of cosines of acos key k, n = 1 for a negative
// cosine. Away from the keys the angle is the exact acos.
struct Table {
  const table_lookup::Tables* keys = nullptr;
  std::array<HandleShares, 2 * (table_lookup::kKeys + 1)> byKey{};
};

Table buildTable();

inline const Table& table() {
  static const Table t = buildTable();
  return t;
}

}  // namespace handle_shares

// The shares for the cosine between a corner's edges, in [−1, 1]: the same
// as handleSharesOfAngle(tableAcos(cosTheta)), from one key lookup. Takes
// the table from the caller, who fetches it once for many corners.
inline HandleShares handleShares(const handle_shares::Table& t, float cosTheta) {
  const int k = table_lookup::nearestKey(*t.keys, cosTheta);
  if (k == 0) return handleSharesOfAngle(std::acos(cosTheta));
  return t.byKey[2 * static_cast<unsigned>(k) + (cosTheta < 0.0f ? 1 : 0)];
}

}  // namespace sl
