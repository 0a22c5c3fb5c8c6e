// The hair roots nearest to a centre root, by a linear scan in index order,
// and the single space every root comparison is made in.
#pragma once

#include <cstddef>
#include <span>

#include "host/records.h"
#include "math/vector.h"

namespace sl::hair {

struct NearRoot {
  int index;
  float distance;
};

// Carries points by the object's Object.obmat, so that roots read from
// different host sources meet in world space. Without an object they stay.
void carryByObjectMatrix(host::Ref<host::Object> object, std::span<float3> points);

namespace detail {
bool outsideBox(const float3& a, const float3& b, float limit);
// The kept entry a nearer root replaces: the farthest, the last of equals,
// so that the root found first wins a tie.
std::size_t farthestKept(std::span<const NearRoot> kept);
}  // namespace detail

// Fills out (its size is k) with the k roots nearest to centre among those
// that skip(index) lets through: the first k found fill it, and a later one
// replaces the farthest kept only when strictly nearer. With limit above 0 a
// root farther than limit from centre on any axis is left out. Gives the
// number kept (below k when fewer qualify).
template <class Skip>
int nearestRoots(const float3& centre, std::span<const float3> roots, Skip&& skip, float limit,
                 std::span<NearRoot> out) {
  if (out.empty()) return 0;
  std::size_t kept = 0;
  std::size_t worst = 0;
  for (std::size_t j = 0; j < roots.size(); ++j) {
    const int index = static_cast<int>(j);
    if (skip(index) || (limit > 0.0f && detail::outsideBox(centre, roots[j], limit))) continue;
    const float d = length(roots[j] - centre);
    if (kept < out.size()) {
      out[kept++] = {index, d};
      if (kept == out.size()) worst = detail::farthestKept(out);
    } else if (d < out[worst].distance) {
      out[worst] = {index, d};
      worst = detail::farthestKept(out);
    }
  }
  return static_cast<int>(kept);
}

}  // namespace sl::hair
