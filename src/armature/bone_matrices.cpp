/*
 * Copies a bone's rest matrix into a caller's buffer and inverts an object's world matrix in
 * place. Both work through local copies, so the target is written only once a complete result
 * exists.
 */
#include "armature/bone_matrices.h"

#include "armature/bone_roll.h"
#include "armature/host_floats.h"
#include "diagnostics/report.h"
#include "math/gauss_jordan_inverse.h"

namespace sl::armature {
namespace {
namespace F = host::fields;
using host::Ref;
constexpr char kSourceLabel[] = "armature/bone_matrices.cpp";
}  // namespace

void readBoneMatrix(Ref<host::bPoseChannel> channel, float* out, const char* functionU8) {
  const Ref<host::Bone> bone = boneOfChannel(channel, functionU8);
  if (bone) storeFloats(out, loadFloats<mat3>(bone.ptr(F::Bone::bone_mat)));
}

bool invertWorldMatrix(Ref<host::Object> object, const char* functionU8) {
  mat4 inverse;
  // The null test comes first, so loadFloats never reads through a missing matrix; that case
  // shares the report of a zero pivot.
  if (float* m = host::worldMatrixOf(object); m == nullptr || !gaussJordanInverse(loadFloats<mat4>(m), inverse)) {
    SL_REPORT(functionU8, "__", "◆", "obmat 主元 二二 Ψ0");
    return false;
  }
  storeFloats(host::worldMatrixOf(object), inverse);
  return true;
}

}  // namespace sl::armature
