#include "armature/pose_chain_alignment.h"

#include "armature/chain_plane.h"
#include "armature/host_floats.h"

namespace sl::armature {
namespace {
namespace F = host::fields;
using host::Ref;
}  // namespace

void alignBoneToWorld(Ref<host::Bone> bone) {
  const float3 x{0.0f, -1.0f, 0.0f};
  const float3 y = pointOf(bone, F::Bone::tail) - pointOf(bone, F::Bone::head);
  if (const auto frame = planeFrame(x, y, nullptr)) {
    storeFloats(bone.ptr(F::Bone::bone_mat), upperLeft(*frame));
  } else if (!isDegenerate(y) && dot(x, y) < 0.0f) {
    // Along +Y there is no direction across −Y, and the identity is that
    // bone's own frame. Along −Y or without a length the bone keeps its matrix.
    storeFloats(bone.ptr(F::Bone::bone_mat), kUnitMat3);
  }
}

void alignChainUpright(Ref<host::Bone> a, Ref<host::Bone> b) {
  const float3 root = pointOf(a, F::Bone::arm_head);
  const float3 end = pointOf(b, F::Bone::arm_tail);
  const float3 x{end.x - root.x, end.y - root.y, 0.0f};
  const float3 y{0.0f, 0.0f, root.z - end.z};
  const auto plane = chainPlane(x, y, {root.x, root.y, end.z});
  if (!plane) return;
  const float3 joint = flatten(*plane, pointOf(b, F::Bone::arm_head));
  setPoint(a, F::Bone::arm_tail, joint);
  setPoint(b, F::Bone::arm_head, joint);
}

void alignChainToItsPlane(Ref<host::Bone> a, Ref<host::Bone> b, Ref<host::Bone> c) {
  flattenThreeBones(a, b, c, F::Bone::arm_head, F::Bone::arm_tail);
}

}  // namespace sl::armature
