// Bone roll, bone matrices, inversions and bone-chain alignment. A missing
// record or caller matrix is reported and the export gives its neutral
// value without reading through it.
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "armature/bone_matrices.h"
#include "armature/bone_roll.h"
#include "armature/edit_chain_alignment.h"
#include "armature/host_floats.h"
#include "armature/pose_chain_alignment.h"
#include "armature/pose_proxies.h"
#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "diagnostics/text.h"
#include "exports/exports.h"
#include "math/gauss_jordan_inverse.h"
#include "runtime/export_guard.h"

namespace {
using sl::host::Ref;
using Channel = Ref<sl::host::bPoseChannel>;
using Bone = Ref<sl::host::Bone>;
using EditBone = Ref<sl::host::EditBone>;
using Object = Ref<sl::host::Object>;
using sl::armature::loadFloats;
constexpr char kSourceLabel[] = "exports/armature_exports.cpp";
constexpr char kNoChannel[] = "pb 二二 Ψ0";
constexpr char kNoMatrix[] = "f33 二二 Ψ0";
constexpr char kNoMatrix4[] = "f44 二二 Ψ0";
constexpr char kNoObject[] = "o 二二 Ψ0";

// The two exports that give a matrix's direction and roll.
float directionAndRoll(const char* function, const float* matrix, float* outVec, float* outRoll) {
  // The checks stop at the first missing pointer, so at most one report appears. outVec is left
  // out because it is optional.
  if (!SL_RECORD_GIVEN(matrix, function, kNoMatrix) || !SL_RECORD_GIVEN(outRoll, function, "roll 二二 Ψ0")) {
    return 0.0f;
  }
  return sl::guardedExport(function, 0.0f, [&] {
    // A local takes the direction, so rollOfMatrix gets a valid address even when the caller
    // passed no outVec.
    sl::float3 direction;
    const float roll = sl::armature::rollOfMatrix(loadFloats<sl::mat3>(matrix), &direction, function);
    if (outVec != nullptr) sl::armature::storeFloats(outVec, direction);
    *outRoll = roll;
    // The roll is given twice, through outRoll and as the result, and both hold the same value.
    return roll;
  });
}

// Whether every channel is given; the first missing one is reported.
template <std::size_t N>
bool channelsGiven(const char* function, const std::array<std::uint64_t, N>& channels) {
  // This runs before any channel is read, so one missing channel stops the export with nothing
  // changed.
  for (const std::uint64_t channel : channels) {
    if (!SL_RECORD_GIVEN(channel, function, kNoChannel)) return false;
  }
  return true;
}

// The channels' bones, or none when a channel has no bone (reported).
template <std::size_t N>
std::optional<std::array<Bone, N>> bonesOf(const char* function, const std::array<std::uint64_t, N>& channels) {
  std::array<Bone, N> bones;
  for (std::size_t i = 0; i < N; ++i) {
    bones[i] = sl::armature::boneOfChannel(Channel(channels[i]), function);
    // One channel without a bone discards those already found, so a chain is aligned with all of
    // its bones or not at all. The channel addresses must have passed channelsGiven, since they
    // are read here.
    if (!bones[i]) return std::nullopt;
  }
  return bones;
}
}  // namespace

SL_EXPORT float mat3_to_vec_roll_EXP(const float* matrix, float* outVec, float* outRoll) {
  // This export and the next share one implementation and differ only in the function name that
  // reports show.
  return directionAndRoll("mat3_to_vec_roll_EXP", matrix, outVec, outRoll);
}

SL_EXPORT float f33_axis丶roll(const float* matrix, float* outVec, float* outRoll) {
  // Reports expect the function name in UTF-8, so a name beyond ASCII goes through SL_U8 whatever
  // code page the plain literals use.
  return directionAndRoll(SL_U8("f33_axis丶roll"), matrix, outVec, outRoll);
}

SL_EXPORT float fΔ计算pb骨roll(std::uint64_t channel) {
  const char* function = SL_U8("fΔ计算pb骨roll");
  // The check has to come before the address is wrapped as a Channel, because the code behind it
  // reads the record.
  if (!SL_RECORD_GIVEN(channel, function, kNoChannel)) return 0.0f;
  return sl::guardedExport(function, 0.0f, [&] { return sl::armature::poseBoneRoll(Channel(channel), function); });
}

SL_EXPORT float Δ应用pb骨roll(const float* matrix, std::uint64_t bone) {
  const char* function = SL_U8("Δ应用pb骨roll");
  if (!SL_RECORD_GIVEN(matrix, function, kNoMatrix) || !SL_RECORD_GIVEN(bone, function, "bone 二二 Ψ0")) return 0.0f;
  return sl::guardedExport(function, 0.0f, [&] {
    // The second argument is the address of a Bone itself, not of a pose channel as in the export
    // above; passing a channel would make its memory be read as a Bone.
    return sl::armature::applyRoll(loadFloats<sl::mat3>(matrix), Bone(bone), function);
  });
}

SL_EXPORT void Δ得pb骨bone_mat(std::uint64_t channel, float* out) {
  const char* function = SL_U8("Δ得pb骨bone_mat");
  // Both pointers are required: unlike the optional direction output above, there is no other way
  // to hand back this result.
  if (!SL_RECORD_GIVEN(channel, function, kNoChannel) || !SL_RECORD_GIVEN(out, function, kNoMatrix)) return;
  sl::guardedExport(function, [&] { sl::armature::readBoneMatrix(Channel(channel), out, function); });
}

// A singular source gives 0 and leaves the partial inverse in the caller's
// buffer, which is the caller's to discard.
SL_EXPORT std::int32_t ΔΔ反转f44一为f44二(const float* source, float* inverse) {
  const char* function = SL_U8("ΔΔ反转f44一为f44二");
  if (!SL_RECORD_GIVEN(source, function, kNoMatrix4) || !SL_RECORD_GIVEN(inverse, function, kNoMatrix4)) return 0;
  return sl::guardedExport(function, 0, [&] {
    // The inverse is built in a local and copied out only after the inversion has finished
    // reading, so source and inverse may be the same buffer.
    sl::mat4 result;
    const bool inverted = sl::gaussJordanInverse(loadFloats<sl::mat4>(source), result);
    sl::armature::storeFloats(inverse, result);
    return inverted ? 1 : 0;
  });
}

SL_EXPORT void Δ逆矩阵(std::uint64_t object) {
  const char* function = SL_U8("Δ逆矩阵");
  // The object is the only argument and nothing is returned, so a missing object shows only in the
  // report.
  if (!SL_RECORD_GIVEN(object, function, kNoObject)) return;
  sl::guardedExport(function, [&] { sl::armature::invertWorldMatrix(Object(object), function); });
}

// The value's 64 bits are printed as the double they hold.
SL_EXPORT std::int32_t ΔΔ物体三(std::uint64_t, std::uint64_t value, std::uint64_t, std::uint64_t) {
  return sl::guardedExport(SL_U8("ΔΔ物体三"), 0, [&] {
    // Any double fits: the longest, %f of the largest, takes 316 bytes.
    char line[512];
    // For example, the bits 0x3FF0000000000000 are the double 1.0 and print as 1.000000. The bits
    // are reinterpreted, not converted: an integer 1 passed here would print as 0.000000.
    const int length = sl::formatBounded(line, sizeof line, "物体三%f\n", std::bit_cast<double>(value));
    // The finished line is passed as an argument, not as the format, so its content is never read
    // for conversions. After a formatting failure nothing is printed and the caller gets -1.
    if (length >= 0) sl::consolef("%s", line);
    return length;
  });
}

SL_EXPORT void ΔΔ骨骼三物体3(std::uint64_t restHead, std::uint64_t poseHead, std::uint64_t, std::uint64_t pose,
                          std::uint64_t channelMatrix, std::uint64_t rest, std::uint64_t, std::uint64_t channel) {
  // A missing channel ends the call silently, before the other records are checked, whereas a
  // missing object is reported.
  if (channel == 0) return;
  const char* function = SL_U8("ΔΔ骨骼三物体3");
  // The labels oa to oe follow the order of the five named object arguments; the third and seventh
  // arguments are ignored and have no label.
  if (!SL_RECORD_GIVEN(restHead, function, "oa 二二 Ψ0") || !SL_RECORD_GIVEN(poseHead, function, "ob 二二 Ψ0") ||
      !SL_RECORD_GIVEN(pose, function, "oc 二二 Ψ0") || !SL_RECORD_GIVEN(channelMatrix, function, "od 二二 Ψ0") ||
      !SL_RECORD_GIVEN(rest, function, "oe 二二 Ψ0")) {
    return;
  }
  sl::guardedExport(function, [&] {
    const Bone bone = sl::armature::boneOfChannel(Channel(channel), function);
    // Without a bone nothing is copied, so the proxy objects keep what they held.
    if (!bone) return;
    // The five objects share one type and are matched by position, so swapping two of them would
    // still compile and send poses to the wrong proxies.
    sl::armature::copyPoseToProxies({Object(restHead), Object(poseHead), Object(pose), Object(channelMatrix), Object(rest)},
                                    Channel(channel), bone);
  });
}

SL_EXPORT void Δ一pb骨对齐世界(std::uint64_t channel) {
  const char* function = SL_U8("Δ一pb骨对齐世界");
  if (!SL_RECORD_GIVEN(channel, function, kNoChannel)) return;
  sl::guardedExport(function, [&] {
    // The alignment works on the bone behind the channel; when there is none, the call ends
    // without changing anything.
    if (const Bone bone = sl::armature::boneOfChannel(Channel(channel), function)) sl::armature::alignBoneToWorld(bone);
  });
}

SL_EXPORT void Δ二pb骨对齐地面(std::uint64_t first, std::uint64_t second) {
  const char* function = SL_U8("Δ二pb骨对齐地面");
  // The array order is the chain order: the first argument becomes the first bone given to the
  // alignment, so callers cannot swap them freely.
  const std::array<std::uint64_t, 2> channels{first, second};
  if (!channelsGiven(function, channels)) return;
  sl::guardedExport(function, [&] {
    if (const auto bones = bonesOf(function, channels)) sl::armature::alignChainUpright((*bones)[0], (*bones)[1]);
  });
}

SL_EXPORT void Δ三pb骨对齐(std::uint64_t, std::uint64_t, std::uint64_t first, std::uint64_t second, std::uint64_t third) {
  const char* function = SL_U8("Δ三pb骨对齐");
  // The first two arguments of the export are ignored; the chain starts at the third.
  const std::array<std::uint64_t, 3> channels{first, second, third};
  if (!channelsGiven(function, channels)) return;
  sl::guardedExport(function, [&] {
    if (const auto bones = bonesOf(function, channels))
      sl::armature::alignChainToItsPlane((*bones)[0], (*bones)[1], (*bones)[2]);
  });
}

// The axis text "-X" turns every bone's Z axis to the other side of the
// chain's plane; any other text, or none, keeps it on the normal's side.
SL_EXPORT void Δ3eb骨对齐roll(std::uint64_t first, std::uint64_t second, std::uint64_t third, const char* axis) {
  const char* function = SL_U8("Δ3eb骨对齐roll");
  // All three bones are checked before the first is touched, so a missing third bone cannot leave
  // the chain half aligned. These are edit bones, used directly without the step from channel to
  // bone.
  for (const std::uint64_t bone : {first, second, third}) {
    if (!SL_RECORD_GIVEN(bone, function, "eb 二二 Ψ0")) return;
  }
  sl::guardedExport(function, [&] {
    // The null test must come first because strcmp reads its argument. The match is exact, so "-x"
    // or "-X " leaves flipZ false.
    const bool flipZ = axis != nullptr && std::strcmp(axis, "-X") == 0;
    sl::armature::alignEditChainWithRolls(EditBone(first), EditBone(second), EditBone(third), flipZ);
  });
}
