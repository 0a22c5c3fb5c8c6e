/*
 * Builds bones, pose channels, edit bones and objects as host records in a HostArena. A rest
 * bone's matrices are derived from its two ends and its roll, and a pose channel copies its rest
 * pose out of the finished bone, so the bone has to exist first. The chain builders repeat this
 * for each pair of neighbouring joints. Joints or ends that cannot form a bone throw
 * std::invalid_argument.
 */
#include "support/armature_builders.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "armature/bone_roll.h"
#include "math/vec_roll_to_mat3.h"

namespace sl::hostbuild {
namespace {
namespace F = host::fields;

// The host's names of a chain's bones: "Bone", then "Bone.001" and on.
std::u8string chainBoneName(std::size_t i) {
  if (i == 0) return u8"Bone";
  std::string digits = std::to_string(i);
  // Pads to three digits: 7 becomes "007" and 42 becomes "042". The min keeps the unsigned
  // subtraction from wrapping once the number has more than three digits, so 1000 stays "1000".
  digits.insert(0, 3 - std::min<std::size_t>(3, digits.size()), '0');
  return u8"Bone." + std::u8string(digits.begin(), digits.end());
}

void checkChain(const std::vector<Vec3>& joints) {
  if (joints.size() < 2) throw std::invalid_argument("a chain needs two joints or more");
}

}  // namespace

Ref<host::Bone> makeBone(HostArena& arena, const Vec3& head, const Vec3& tail, float roll) {
  const float3 d{tail[0] - head[0], tail[1] - head[1], tail[2] - head[2]};
  const float len = length(d);
  // Has to come before the division by len below; two equal points give no direction to build a
  // frame from.
  if (len == 0.0f) throw std::invalid_argument("a bone needs a head and a tail apart");
  mat3 frame;
  // The frame of the host build the test reads by.
  vec_roll_to_mat3_normalized(d * (1.0f / len), roll, frame, armature::hostRollRoutine());

  const auto bone = arena.make<host::Bone>();
  bone.set(F::Bone::roll, roll);
  setFloats(bone, F::Bone::head, head);
  setFloats(bone, F::Bone::tail, tail);
  setFloats(bone, F::Bone::arm_head, head);
  setFloats(bone, F::Bone::arm_tail, tail);
  std::array<float, 9> boneMat;
  // Copies the frame column by column as nine packed floats, so mat3 may hold nothing beyond them.
  std::memcpy(boneMat.data(), &frame, sizeof frame);
  setFloats(bone, F::Bone::bone_mat, boneMat);
  Mat4 armMat = kIdentity;
  for (std::size_t c = 0; c < 3; ++c) {
    // armMat is flat with four floats to a column: column 1, row 2 of the frame goes to index 6.
    // The head fills indices 12 to 14, the translation.
    for (std::size_t r = 0; r < 3; ++r) armMat[c * 4 + r] = frame.m[c][r];
    armMat[12 + c] = head[c];
  }
  setFloats(bone, F::Bone::arm_mat, armMat);
  return bone;
}

Ref<host::bPoseChannel> makePoseChannel(HostArena& arena, std::u8string_view name, Ref<host::Bone> bone) {
  const auto channel = arena.make<host::bPoseChannel>();
  setText(channel, F::bPoseChannel::name, name);
  channel.set(F::bPoseChannel::bone, bone.addr());
  setFloats(channel, F::bPoseChannel::chan_mat, kIdentity);
  setFloats(channel, F::bPoseChannel::pose_mat, bone ? floatsOf(bone, F::Bone::arm_mat) : kIdentity);
  // Without a bone there are no ends to copy, so pose_head and pose_tail stay as the arena made
  // them.
  if (!bone) return channel;
  setFloats(channel, F::bPoseChannel::pose_head, floatsOf(bone, F::Bone::arm_head));
  setFloats(channel, F::bPoseChannel::pose_tail, floatsOf(bone, F::Bone::arm_tail));
  return channel;
}

std::vector<Ref<host::bPoseChannel>> makePoseChain(HostArena& arena, const std::vector<Vec3>& joints) {
  checkChain(joints);
  std::vector<Ref<host::bPoseChannel>> chain;
  // Three joints give two bones, "Bone" and "Bone.001", each with the default roll of 0. No parent
  // link is written between them.
  for (std::size_t i = 0; i + 1 < joints.size(); ++i) {
    chain.push_back(makePoseChannel(arena, chainBoneName(i), makeBone(arena, joints[i], joints[i + 1])));
  }
  return chain;
}

Ref<host::EditBone> makeEditBone(HostArena& arena, const Vec3& head, const Vec3& tail, float roll) {
  const auto bone = arena.make<host::EditBone>();
  bone.set(F::EditBone::roll, roll);
  setFloats(bone, F::EditBone::head, head);
  setFloats(bone, F::EditBone::tail, tail);
  return bone;
}

std::vector<Ref<host::EditBone>> makeEditChain(HostArena& arena, const std::vector<Vec3>& joints) {
  checkChain(joints);
  std::vector<Ref<host::EditBone>> chain;
  // Unlike the pose chain, these bones get no names.
  for (std::size_t i = 0; i + 1 < joints.size(); ++i) chain.push_back(makeEditBone(arena, joints[i], joints[i + 1]));
  return chain;
}

Ref<host::Object> makeArmatureObject(HostArena& arena, std::u8string_view name, const Mat4& obmat) {
  const auto object = makeEmptyObject(arena, name);
  object.set(F::Object::type, host::kObjectArmature);
  setWorldMatrix(object, obmat);
  return object;
}

Ref<host::Object> makeEmptyObject(HostArena& arena, std::u8string_view name) {
  const auto object = makeObjectRecord(arena, name);
  // The real part comes first. Four zeros would not be a rotation at all, so the identity has to
  // be written out.
  setFloats(object, F::Object::quat, {1.0f, 0.0f, 0.0f, 0.0f});
  return object;
}

}  // namespace sl::hostbuild
