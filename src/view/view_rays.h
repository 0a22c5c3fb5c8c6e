// Rays and points under the mouse in a 3D view, as the host's own view
// utilities compute them: the view ray's direction, its origin (with the
// orthographic clamp) and the point under the mouse at the depth of another.
#pragma once

#include <optional>

#include "math/matrix.h"
#include "math/region_projection.h"
#include "view/region_view.h"

namespace sl::view {

// The inverses of the view and projection-times-view matrices. Column 3 of
// viewInverse is the view origin, column 2 the view's backward axis, column 1
// its up axis.
struct ViewInverses {
  mat4 viewInverse;
  mat4 persInverse;
  bool perspective;
  bool cameraView;
};

// Empty when either matrix is singular: a partial inverse would place every
// ray somewhere arbitrary.
std::optional<ViewInverses> invertView(const RegionView& view);

// The inverses and device point of a view under a mouse position.
struct ViewUnderMouse {
  ViewInverses inverses;
  float2 device;
};
// Empty for a region without area or a singular view.
std::optional<ViewUnderMouse> viewUnderMouse(const RegionView& view, RegionMouse mouse);

// Normalised device coordinates of a region pixel: 2 * m / size - 1, in
// double precision, rounded to float. Empty for a region without area.
std::optional<float2> deviceCoordinates(RegionMouse mouse, int width, int height);

// The unit direction of the ray under the device point, (0, 0, 0) when it
// has no length. A perspective unprojection with w = 0 prints and takes the
// negated view origin.
float3 rayDirection(const ViewInverses& view, float2 device);

// rayDirection under a mouse position, from the view itself. The orthographic
// direction needs only the view matrix, so a singular projection does not
// take it away. Empty for a region without area or a view that has no ray.
std::optional<float3> rayDirectionUnderMouse(const RegionView& view, RegionMouse mouse);

// The ray's origin: the view origin in perspective, the point on the near
// side of the orthographic volume under the device point otherwise.
float3 rayOrigin(const ViewInverses& view, float2 device);

// The orthographic origin moved back along the view axis by the depth of the
// volume, that depth limited to |clamp| (its sense reversed by a negative
// clamp); a clamp of 0 and the camera view keep the unmoved origin, and so
// does perspective.
float3 clampedRayOrigin(const ViewInverses& view, float2 device, float clamp);

// The point under the device point at the depth of depthPoint: on the plane
// through it facing the view in perspective, the foot of depthPoint on the
// ray otherwise. Empty for a perspective ray parallel to that plane.
std::optional<float3> locationAtDepth(const ViewInverses& view, float2 device, const float3& depthPoint);

}  // namespace sl::view
