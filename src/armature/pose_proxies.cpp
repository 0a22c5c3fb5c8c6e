/*
 * Spreads one channel's pose and its bone's rest data over five plain objects. Some receive a
 * location or quaternion, others a whole world matrix. The channel and bone are only read.
 */
#include "armature/pose_proxies.h"

#include <cstring>
#include <type_traits>

#include "armature/bone_roll.h"
#include "armature/host_floats.h"
#include "diagnostics/console.h"
#include "diagnostics/text.h"
#include "math/mat3_to_quat.h"

namespace sl::armature {
namespace {
namespace F = host::fields;
using host::Ref;

void setLocation(Ref<host::Object> object, const float3& loc) { storeFloats(object.ptr(F::Object::loc), loc); }

// The channel's name in the console code page; a name that fills its field
// without a terminator is cut there, an empty one prints as nothing.
void printChannelName(Ref<host::bPoseChannel> channel) {
  using NameField = std::remove_cvref_t<decltype(F::bPoseChannel::name)>;
  // One byte longer than the field and zero-filled: the copy takes the field's full width and the
  // last byte stays NUL.
  char name[std::extent_v<NameField::type> + 1] = {};
  std::memcpy(name, channel.ptr(F::bPoseChannel::name), sizeof name - 1);
  // The conversion can give null, which %s must not receive.
  const char* shown = s巜charU(name);
  consolef("bpc＝%s\n", shown != nullptr ? shown : "");
}

}  // namespace

void copyPoseToProxies(const PoseProxies& proxies, Ref<host::bPoseChannel> channel, Ref<host::Bone> bone) {
  printChannelName(channel);

  const mat4 poseMat = loadFloats<mat4>(channel.ptr(F::bPoseChannel::pose_mat));
  setLocation(proxies.pose, column(poseMat, 3));
  // The translation went into loc above, so only the 3x3 part is converted, by the routine
  // matching the active host build.
  storeFloats(proxies.pose.ptr(F::Object::quat), mat3_to_quat(upperLeft(poseMat), hostQuatRoutine()));

  // An object without a world matrix is skipped and the remaining copies still run.
  if (float* m = host::worldMatrixOf(proxies.channel)) storeFloats(m, loadFloats<mat4>(channel.ptr(F::bPoseChannel::chan_mat)));

  const mat4 armMat = loadFloats<mat4>(bone.ptr(F::Bone::arm_mat));
  if (float* m = host::worldMatrixOf(proxies.rest)) storeFloats(m, armMat);
  setLocation(proxies.restHead, column(armMat, 3));

  setLocation(proxies.poseHead, loadFloats<float3>(channel.ptr(F::bPoseChannel::pose_head)));
}

}  // namespace sl::armature
