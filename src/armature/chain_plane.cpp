#include "armature/chain_plane.h"

#include "math/axis_frame.h"
#include "math/gauss_jordan_inverse.h"

namespace sl::armature {
namespace {
constexpr int kReorthogonaliseY = 1;
constexpr int kAxisZ = 2;
}  // namespace

std::optional<mat4> planeFrame(const float3& x, const float3& y, const float3* origin) {
  // The frame builder would take the normal kept from its last call for a
  // direction it cannot cross; a chain of zero length has no plane of its own.
  if (isDegenerate(x) || isDegenerate(y)) {
    printCollinearAxis(kAxisZ);
    return std::nullopt;
  }
  mat4 frame;
  if (!mat4_from_axes(frame, &x, &y, nullptr, origin, kReorthogonaliseY, nullptr)) return std::nullopt;
  return frame;
}

std::optional<ChainPlane> chainPlane(const float3& x, const float3& y, const float3& origin) {
  const std::optional<mat4> frame = planeFrame(x, y, &origin);
  if (!frame) return std::nullopt;
  ChainPlane plane{*frame, {}};
  // Unit axes always invert; the test keeps a partial inverse out of the
  // bones all the same.
  if (!gaussJordanInverse(plane.frame, plane.inverse)) return std::nullopt;
  return plane;
}

float3 flatten(const ChainPlane& plane, const float3& q) {
  float3 local = mul_m4_v3(plane.inverse, q);
  local.z = 0.0f;
  return mul_m4_v3(plane.frame, local);
}

std::optional<MiddleBone> flattenMiddleBone(const ThreeBoneChain& chain) {
  const float3 middle = (chain.head + chain.tail) * 0.5f;
  const auto plane = chainPlane(chain.end - chain.root, middle - chain.root, chain.root);
  if (!plane) return std::nullopt;
  return MiddleBone{flatten(*plane, chain.head), flatten(*plane, chain.tail)};
}

}  // namespace sl::armature
