// Builders of armature records for tests: rest bones, their pose channels,
// edit bones and armature objects, laid out as the active host build lays
// them out.
#pragma once

#include <string_view>
#include <vector>

#include "support/host_builders.h"

namespace sl::hostbuild {

// An unparented rest bone from head to tail in armature space: Bone.head and
// arm_head at head, Bone.tail and arm_tail at tail, Bone.roll = roll,
// bone_mat the host's frame of that direction and roll, arm_mat that frame
// placed at head. head and tail must differ.
Ref<host::Bone> makeBone(HostArena& arena, const Vec3& head, const Vec3& tail, float roll = 0.0f);

// The pose channel of a bone in its rest pose: chan_mat the identity,
// pose_mat = arm_mat, pose_head and pose_tail at arm_head and arm_tail. A
// null bone gives a channel without one, posed at the origin.
Ref<host::bPoseChannel> makePoseChannel(HostArena& arena, std::u8string_view name, Ref<host::Bone> bone);

// Pose channels of a chain of bones from joint to joint (bone i runs from
// joints[i] to joints[i + 1]), named "Bone", "Bone.001", ... as the host
// names them.
std::vector<Ref<host::bPoseChannel>> makePoseChain(HostArena& arena, const std::vector<Vec3>& joints);

// An edit bone from head to tail with roll.
Ref<host::EditBone> makeEditBone(HostArena& arena, const Vec3& head, const Vec3& tail, float roll = 0.0f);

// Edit bones from joint to joint, as makePoseChain.
std::vector<Ref<host::EditBone>> makeEditChain(HostArena& arena, const std::vector<Vec3>& joints);

// An armature object at obmat, without armature data (which the library
// never reads).
Ref<host::Object> makeArmatureObject(HostArena& arena, std::u8string_view name, const Mat4& obmat);

// An empty at the origin: obmat and imat the identity, loc (0, 0, 0) and
// quat the identity rotation.
Ref<host::Object> makeEmptyObject(HostArena& arena, std::u8string_view name);

// The value of a Bone's, bPoseChannel's or Object's float array field.
template <class Rec, std::size_t N, host::Offsets O>
std::array<float, N> floatsOf(Ref<Rec> record, host::Field<Rec, float[N], O> field) {
  std::array<float, N> out;
  std::memcpy(out.data(), record.ptr(field), sizeof out);
  return out;
}

template <class Rec, std::size_t N, host::Offsets O>
void setFloats(Ref<Rec> record, host::Field<Rec, float[N], O> field, const std::array<float, N>& values) {
  std::memcpy(record.ptr(field), values.data(), sizeof values);
}

}  // namespace sl::hostbuild
