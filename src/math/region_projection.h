// World points to region pixels through a 3D view's projection-times-view
// matrix, the way the viewport overlays and the view helpers place them.
#pragma once

#include "math/matrix.h"

namespace sl {

struct float2 {
  float x, y;

  friend constexpr bool operator==(const float2&, const float2&) = default;
};

// What the projection needs of a view: the matrix (column by column) and the
// region's half sizes.
struct RegionProjection {
  mat4 persmat;
  float halfWidth;
  float halfHeight;
};

// The half sizes are halved in double precision and rounded to float.
RegionProjection regionProjection(const mat4& persmat, int width, int height);

// Region pixels of a world point. There is no clipping and no test of the
// homogeneous w: a point behind the viewer gives what the division gives.
float2 projectToRegion(const RegionProjection& view, const float3& p);

}  // namespace sl
