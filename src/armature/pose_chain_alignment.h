// Rest bones straightened in armature space: one bone's frame turned to face
// the world, and two- and three-bone chains made planar by moving their
// joints. A chain that spans no plane is left as it is.
#pragma once

#include "host/records.h"

namespace sl::armature {

// Bone.bone_mat = the frame whose X axis is −Y and whose Y axis is the part
// of the head-to-tail direction (Bone.tail − Bone.head) perpendicular to it.
void alignBoneToWorld(host::Ref<host::Bone> bone);

// Moves the joint of a and b (a's arm_tail, b's arm_head) onto the upright
// plane through a's arm_head and b's arm_tail.
void alignChainUpright(host::Ref<host::Bone> a, host::Ref<host::Bone> b);

// Moves b's two ends (and with them a's arm_tail and c's arm_head) onto the
// plane through a's arm_head, c's arm_tail and b's midpoint.
void alignChainToItsPlane(host::Ref<host::Bone> a, host::Ref<host::Bone> b, host::Ref<host::Bone> c);

}  // namespace sl::armature
