// The plane a bone chain is straightened onto, from two directions in it.
#pragma once

#include <optional>

#include "armature/host_floats.h"
#include "host/records.h"
#include "math/matrix.h"

namespace sl::armature {

// The frame of the plane through origin ((0, 0, 0) without one)
// spanned by x and y: X along x, Y the part of y perpendicular to it,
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

// flattenMiddleBone on three bone records whose ends are the head and tail
// fields: b's ends move, and a's tail and c's head with them. Gives whether
// the chain had a plane (otherwise nothing is written).
template <class Rec, class Head, class Tail>
bool flattenThreeBones(host::Ref<Rec> a, host::Ref<Rec> b, host::Ref<Rec> c, Head head, Tail tail) {
  const auto flat = flattenMiddleBone({pointOf(a, head), pointOf(b, head), pointOf(b, tail), pointOf(c, tail)});
  if (!flat) return false;
  setPoint(b, head, flat->head);
  setPoint(a, tail, flat->head);
  setPoint(b, tail, flat->tail);
  setPoint(c, head, flat->tail);
  return true;
}

}  // namespace sl::armature
