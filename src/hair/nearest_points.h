// The k points nearest to a centre, by a linear scan in index order. Every
// k-nearest search of the hair code goes through here, so that a spatial
// index can later take its place and give the same answers.
#pragma once

#include <cstddef>
#include <span>

#include "math/vector.h"

namespace sl::hair {

struct NearPoint {
  int index;
  float distance;
};

namespace detail {
// The kept entry a nearer point replaces: the farthest, the last of equals,
// so that the point found first wins a tie.
std::size_t farthestKept(std::span<const NearPoint> kept);
}  // namespace detail

// Fills out (its size is k) with the k points nearest to centre among those
// that skip(index) lets through: the first k found fill it, and a later one
// replaces the farthest kept only when strictly nearer. With limit above 0 a
// point farther than limit from centre on any axis is left out. Gives the
// number kept (below k when fewer qualify).
template <class Skip>
int nearestPoints(const float3& centre, std::span<const float3> points, Skip&& skip, float limit,
                  std::span<NearPoint> out) {
  if (out.empty()) return 0;
  std::size_t kept = 0;
  std::size_t worst = 0;
  for (std::size_t j = 0; j < points.size(); ++j) {
    const int index = static_cast<int>(j);
    if (skip(index) || (limit > 0.0f && outsideBox(centre, points[j], limit))) continue;
    const float d = length(points[j] - centre);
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
