// The plane a bone chain is straightened onto, from two directions in it.
#pragma once

#include <optional>

#include "math/matrix.h"

namespace sl::armature {

// The frame of the plane through origin (or the parent's origin without
// one) spanned by x and y: X along x, Y the part of y perpendicular to it,
// Z their normal (mat4_from_axes with mode 1). nullopt when x and y span no
// plane: one gives no direction, or they lie in one line; the collinear
// line of the Z axis is then printed. A frame resting on the axes that an
// earlier frame left behind is never built.
std::optional<mat4> planeFrame(const float3& x, const float3& y, const float3* origin);

struct ChainPlane {
  mat4 frame;
  mat4 inverse;
};

// The plane of planeFrame with its inverse, for flattening.
std::optional<ChainPlane> chainPlane(const float3& x, const float3& y, const float3& origin);

// q moved along the plane's normal onto it: its Z coordinate in the frame
// set to 0.
float3 flatten(const ChainPlane& plane, const float3& q);

// The points of a three-bone chain the flattening reads: the first bone's
// head, the middle bone's head and tail, the last bone's tail.
struct ThreeBoneChain {
  float3 root, head, tail, end;
};

struct MiddleBone {
  float3 head, tail;
};

// The middle bone's ends flattened onto the plane through root, end and the
// middle bone's midpoint (X towards end); nullopt when that is no plane.
std::optional<MiddleBone> flattenMiddleBone(const ThreeBoneChain& chain);

}  // namespace sl::armature
