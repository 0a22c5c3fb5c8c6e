// Pose data of one channel copied onto plain objects, so that the add-on can
// look at the channel's matrices in the viewport.
#pragma once

#include "host/records.h"

namespace sl::armature {

struct PoseProxies {
  host::Ref<host::Object> restHead;    // loc = the bone's rest head (Bone.arm_mat's translation)
  host::Ref<host::Object> poseHead;    // loc = bPoseChannel.pose_head
  host::Ref<host::Object> pose;        // loc and quat of bPoseChannel.pose_mat
  host::Ref<host::Object> channel;     // obmat = bPoseChannel.chan_mat
  host::Ref<host::Object> rest;        // obmat = Bone.arm_mat
};

// Prints "bpc＝<name>" and copies, in this order: pose_mat to pose, chan_mat
// to channel, arm_mat to rest, arm_mat's translation to restHead, pose_head
// to poseHead. Every record must be given, the channel's bone too.
void copyPoseToProxies(const PoseProxies& proxies, host::Ref<host::bPoseChannel> channel, host::Ref<host::Bone> bone);

}  // namespace sl::armature
