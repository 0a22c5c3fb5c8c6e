// Hair roots compared in one space: world space through the scalp's matrix.
#pragma once

#include <span>

#include "hair/nearest_points.h"
#include "host/records.h"

namespace sl::hair {

using NearRoot = NearPoint;

// Carries points by the object's Object.obmat, so that roots read from
// different host sources meet in world space. Without an object they stay.
void carryByObjectMatrix(host::Ref<host::Object> object, std::span<float3> points);

// The nearest-points search over hair roots; see nearestPoints.
template <class Skip>
int nearestRoots(const float3& centre, std::span<const float3> roots, Skip&& skip, float limit,
                 std::span<NearRoot> out) {
  return nearestPoints(centre, roots, skip, limit, out);
}

}  // namespace sl::hair
