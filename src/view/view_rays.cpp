/*
 * Turns a mouse position in a region into a view ray and into points along it. The pixel becomes a
 * device point and the view's matrices are inverted; direction, origin and depth point then follow
 * from those values alone, with no state kept between calls. Perspective and orthographic views
 * branch apart: the first sends rays of differing direction out of one view origin, the second
 * keeps one direction and shifts the origin with the device point.
 */
#include "view/view_rays.h"

#include <cmath>

#include "diagnostics/console.h"
#include "math/gauss_jordan_inverse.h"

namespace sl::view {
namespace {

// Parallel to the depth plane below this |n . u|: the host's float epsilon.
constexpr float kParallelLimit = 1.1920929e-7f;
// In perspective, device points with equal x and y lie on one line through the view origin, so
// this depth sets how far along the line the unprojected point falls, not which line it is.
constexpr float kUnprojectDepth = -0.5f;

float3 viewOrigin(const ViewInverses& v) { return column(v.viewInverse, 3); }

// Device z is taken as 0, so column 2 has no term, and an orthographic matrix is affine, so there
// is no divide by w.
float3 orthographicOrigin(const ViewInverses& v, float2 device) {
  const mat4& pi = v.persInverse;
  return column(pi, 0) * device.x + column(pi, 1) * device.y + column(pi, 3);
}

}  // namespace

std::optional<ViewInverses> invertView(const RegionView& view) {
  ViewInverses out{};
  if (!gaussJordanInverse(view.viewmat, out.viewInverse)) return std::nullopt;
  if (!gaussJordanInverse(view.persmat, out.persInverse)) return std::nullopt;
  out.perspective = view.perspective;
  out.cameraView = view.cameraView;
  return out;
}

// The 2.0 keeps integer division out: pixel 150 of a width of 200 gives 2 * 150 / 200 - 1 = 0.5.
// Pixels outside the region are not refused and land beyond -1 to 1.
std::optional<float2> deviceCoordinates(RegionMouse mouse, int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  return float2{static_cast<float>(2.0 * mouse.x / width - 1.0), static_cast<float>(2.0 * mouse.y / height - 1.0)};
}

std::optional<ViewUnderMouse> viewUnderMouse(const RegionView& view, RegionMouse mouse) {
  const auto inverses = invertView(view);
  const auto device = deviceCoordinates(mouse, view.width, view.height);
  if (!inverses || !device) return std::nullopt;
  return ViewUnderMouse{*inverses, *device};
}

float3 rayDirection(const ViewInverses& view, float2 device) {
  if (!view.perspective) return unitOrZero(-column(view.viewInverse, 2));
  const auto& m = view.persInverse.m;
  const float3 d{device.x, device.y, kUnprojectDepth};
  // The matrix is indexed column first, so m[i][3] is the bottom row and w the homogeneous divisor
  // of the point.
  const float w = d.x * m[0][3] + d.y * m[1][3] + d.z * m[2][3] + m[3][3];
  if (w == 0.0f) {
    consolef("★★ Ξ(v,f) :f= 0 \n");
    return unitOrZero(-viewOrigin(view));
  }
  const float3 q{d.x * m[0][0] + d.y * m[1][0] + d.z * m[2][0] + m[3][0],
                 d.x * m[0][1] + d.y * m[1][1] + d.z * m[2][1] + m[3][1],
                 d.x * m[0][2] + d.y * m[1][2] + d.z * m[2][2] + m[3][2]};
  return unitOrZero(float3{q.x / w, q.y / w, q.z / w} - viewOrigin(view));
}

std::optional<float3> rayDirectionUnderMouse(const RegionView& view, RegionMouse mouse) {
  if (view.perspective) {
    const auto under = viewUnderMouse(view, mouse);
    if (!under) return std::nullopt;
    return rayDirection(under->inverses, under->device);
  }
  mat4 viewInverse;
  // The device point itself is not used here; the call only makes a region without area give an
  // empty result, as it does in perspective.
  if (!deviceCoordinates(mouse, view.width, view.height) || !gaussJordanInverse(view.viewmat, viewInverse)) {
    return std::nullopt;
  }
  return unitOrZero(-column(viewInverse, 2));
}

float3 rayOrigin(const ViewInverses& view, float2 device) {
  return view.perspective ? viewOrigin(view) : orthographicOrigin(view, device);
}

float3 clampedRayOrigin(const ViewInverses& view, float2 device, float clamp) {
  const float3 origin = rayOrigin(view, device);
  if (view.perspective || clamp == 0.0f || view.cameraView) return origin;
  // Column 2 of the inverse spans the volume's depth, scaled to the far clip.
  float3 offset = column(view.persInverse, 2);
  if (clamp < 0.0f) {
    // A negative clamp turns the offset round and is then made positive, so that it can be
    // compared with a length.
    offset = -offset;
    clamp = -clamp;
  }
  const float len = length(offset);
  // An offset of length 50 under a clamp of 10 is scaled by 0.2; a shorter one, or one of length
  // 0, is left as it is and never divides.
  if (len > clamp) offset *= clamp / len;
  return origin - offset;
}

std::optional<float3> locationAtDepth(const ViewInverses& view, float2 device, const float3& depthPoint) {
  const float3 origin = rayOrigin(view, device);
  const float3 end = origin + rayDirection(view, device);
  const float3 u = end - origin;
  if (view.perspective) {
    const float3 normal = column(view.viewInverse, 2);
    const float s = dot(normal, u);
    // Written as a negated comparison so that a NaN is refused as well.
    if (!(std::fabs(s) > kParallelLimit)) return std::nullopt;
    // With the origin at 0, normal (0, 0, 1), u (0, 0, -1) and a depth point at z = -5, s is -1
    // and fac is -5 / -1 = 5, which lands on z = -5.
    const float fac = -dot(normal, origin - depthPoint) / s;
    return origin + u * fac;
  }
  // A ray without length has its origin as the nearest point.
  const float uu = dot(u, u);
  const float lambda = uu > 0.0f ? dot(depthPoint - origin, u) / uu : 0.0f;
  return origin + u * lambda;
}

}  // namespace sl::view
