/*
 * Computes bone rolls from 3x3 matrices and, in applyRoll, writes them into bone records. The roll
 * functions all end in reportedRoll, whose optional keeps a missing roll apart from a roll of 0
 * until the caller settles it. The host build is asked on each call, so the routines chosen follow
 * whichever build is active at that moment.
 */
#include "armature/bone_roll.h"

#include <optional>

#include "armature/host_floats.h"
#include "diagnostics/report.h"
#include "host/host_build.h"
#include "math/mat3_to_vec_roll.h"

namespace sl::armature {
namespace {
namespace F = host::fields;
using host::Ref;
constexpr char kSourceLabel[] = "armature/bone_roll.cpp";

// The roll of m, or nothing, reported, when its column 1 gives no direction.
std::optional<float> reportedRoll(const mat3& m, float3* vec, const char* functionU8) {
  const std::optional<float> roll = mat3_to_vec_roll(m, vec, hostRollRoutine());
  if (!roll) SL_REPORT(functionU8, "__", "◆", "f33[1] 二二 Ψ0");
  return roll;
}

}  // namespace

// Every build but blender280 gets the blender30 routine, blender34 included, although
// hostQuatRoutine tells that one apart.
RollRoutine hostRollRoutine() noexcept {
  return host::activeHostBuild() == host::HostBuild::blender280 ? RollRoutine::blender280 : RollRoutine::blender30;
}

QuatRoutine hostQuatRoutine() noexcept {
  switch (host::activeHostBuild()) {
    case host::HostBuild::blender280:
      return QuatRoutine::blender280;
    case host::HostBuild::blender34:
      return QuatRoutine::blender34;
    default:
      return QuatRoutine::blender42;
  }
}

float rollOfMatrix(const mat3& m, float3* vec, const char* functionU8) {
  return reportedRoll(m, vec, functionU8).value_or(0.0f);
}

Ref<host::Bone> boneOfChannel(Ref<host::bPoseChannel> channel, const char* functionU8) {
  const Ref<host::Bone> bone(channel.get(F::bPoseChannel::bone));
  SL_RECORD_GIVEN(bone.addr(), functionU8, "bone 二二 Ψ0");
  return bone;
}

float poseBoneRoll(Ref<host::bPoseChannel> channel, const char* functionU8) {
  const Ref<host::Bone> bone = boneOfChannel(channel, functionU8);
  if (!bone) return 0.0f;
  return rollOfMatrix(loadFloats<mat3>(bone.ptr(F::Bone::bone_mat)), nullptr, functionU8);
}

float applyRoll(const mat3& m, Ref<host::Bone> bone, const char* functionU8) {
  const std::optional<float> roll = reportedRoll(m, nullptr, functionU8);
  // Tests the optional and not its value: a computed roll of 0 is stored, while a missing one
  // leaves the field alone, though the caller receives 0 in both cases.
  if (roll) bone.set(F::Bone::roll, *roll);
  return roll.value_or(0.0f);
}

}  // namespace sl::armature
