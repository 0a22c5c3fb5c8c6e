#include "armature/edit_chain_alignment.h"

#include "armature/chain_plane.h"
#include "armature/bone_roll.h"
#include "armature/host_floats.h"
#include "math/axis_frame.h"
#include "math/mat3_to_vec_roll.h"

namespace sl::armature {
namespace {
namespace F = host::fields;
using host::Ref;
using EditBone = Ref<host::EditBone>;

constexpr int kNoReorthogonalising = -1;
constexpr int kAxisX = 0;

float3 direction(EditBone bone) { return pointOf(bone, F::EditBone::tail) - pointOf(bone, F::EditBone::head); }

// EditBone.roll = the roll of the frame with Y along y and Z along z. The
// frame's X axis is their cross product. Without z the frame has no Z axis
// and its roll is 0, whatever X axis the builder kept from its last call;
// without y it would have no direction and its roll no value, so the bone
// keeps its roll.
void setRollOfFrame(EditBone bone, const float3& y, const float3& z) {
  if (isDegenerate(y) || isDegenerate(z)) {
    printCollinearAxis(kAxisX);
    if (!isDegenerate(y)) bone.set(F::EditBone::roll, 0.0f);
    return;
  }
  mat3 frame;
  if (!mat3_from_axes(frame, nullptr, &y, &z, kNoReorthogonalising, nullptr)) return;
  if (const auto roll = mat3_to_vec_roll(frame, nullptr, hostRollRoutine())) bone.set(F::EditBone::roll, *roll);
}

void rollPair(EditBone first, EditBone second, bool flipZ) {
  const float3 firstDirection = direction(first);
  const float3 reach = pointOf(second, F::EditBone::tail) - pointOf(first, F::EditBone::head);
  const float3 normal = unitOrZero(cross(reach, firstDirection));
  const float3 z = flipZ ? -normal : normal;
  setRollOfFrame(first, firstDirection, z);
  setRollOfFrame(second, direction(second), z);
}

}  // namespace

void alignEditChainWithRolls(EditBone a, EditBone b, EditBone c, bool flipZ) {
  if (!flattenThreeBones(a, b, c, F::EditBone::head, F::EditBone::tail)) return;
  rollPair(a, b, flipZ);
  rollPair(b, c, flipZ);
}

}  // namespace sl::armature
