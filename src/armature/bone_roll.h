// Bone roll read from and written into the host's bone records.
#pragma once

#include "host/records.h"
#include "math/mat3_to_quat.h"
#include "math/matrix.h"
#include "math/vec_roll_to_mat3.h"

namespace sl::armature {

// The bone-frame routine of the host build the library reads by.
RollRoutine hostRollRoutine() noexcept;

// The matrix-to-quaternion routine of that build.
QuatRoutine hostQuatRoutine() noexcept;

// The roll of m about its column 1 (mat3_to_vec_roll); vec, when given, gets
// column 1. A column 1 that gives no direction is reported for functionU8
// and gives roll 0.
float rollOfMatrix(const mat3& m, float3* vec, const char* functionU8);

// The channel's bone, or a null ref reported for functionU8.
host::Ref<host::Bone> boneOfChannel(host::Ref<host::bPoseChannel> channel, const char* functionU8);

// The roll of the rest matrix Bone.bone_mat of the channel's bone; 0 without
// a bone. Nothing is written.
float poseBoneRoll(host::Ref<host::bPoseChannel> channel, const char* functionU8);

// Stores the roll of m in Bone.roll and gives it. A matrix without a roll
// leaves Bone.roll as it was and gives 0.
float applyRoll(const mat3& m, host::Ref<host::Bone> bone, const char* functionU8);

}  // namespace sl::armature
