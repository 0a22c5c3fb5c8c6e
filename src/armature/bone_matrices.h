// A bone's rest matrix read out, and an object's world matrix inverted in
// place.
#pragma once

#include "host/records.h"

namespace sl::armature {

// out (nine floats) = Bone.bone_mat of the channel's bone; without a bone,
// reported for functionU8, out is left as it was.
void readBoneMatrix(host::Ref<host::bPoseChannel> channel, float* out, const char* functionU8);

// Replaces Object.obmat by its inverse. A matrix the inversion stops on (a
// zero pivot) is reported for functionU8 and kept, so that no partial
// inverse reaches the object; gives whether it was inverted.
bool invertWorldMatrix(host::Ref<host::Object> object, const char* functionU8);

}  // namespace sl::armature
