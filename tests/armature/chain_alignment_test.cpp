// Bone-chain alignment on rest bones and edit bones of an armature placed
// away from the origin: joints move onto the plane the chain's ends span,
// the ends and every field the export does not name stay, and a chain that
// spans no plane stays as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "armature/bone_roll.h"
#include "exports/exports.h"
#include "math/vec_roll_to_mat3.h"
#include "tests/armature/armature_expect.h"
#include "tests/support/capture.h"

namespace sl {
namespace {

namespace F = host::fields;
using host::Ref;
using hostbuild::HostArena;
using hostbuild::Mat4;
using hostbuild::Vec3;
using test::Dvec;
using test::nearVec3;
using test::projectOntoPlane;
using test::RecordCopy;

constexpr char kCollinearZ[] = "!!! 两向量成一直线 Z\n";
constexpr char kCollinearX[] = "!!! 两向量成一直线 X\n";
constexpr double kTol = 2e-5;

// Turned about Z, scaled by 2 and moved: the armature space the bones live
// in is not the world's, and no export may read or write the object.
constexpr Mat4 kArmatureMatrix{0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 5, -3, 1, 1};

// A chain bent out of any plane.
const std::vector<Vec3> kBentChain{{0.2f, -0.1f, 0.5f}, {1.0f, 0.4f, 1.3f}, {1.9f, -0.3f, 1.1f}, {2.6f, 0.5f, 0.2f}};

Dvec between(const Vec3& from, const Vec3& to) { return test::minus(test::toD(to), test::toD(from)); }
Vec3 midpoint(const Vec3& a, const Vec3& b) { return {(a[0] + b[0]) * 0.5f, (a[1] + b[1]) * 0.5f, (a[2] + b[2]) * 0.5f}; }

// Rest bones of a chain with their pose channels in an armature object, and
// copies of every record to hold the unnamed fields to.
struct PoseChain {
  explicit PoseChain(const std::vector<Vec3>& joints)
      : armature(hostbuild::makeArmatureObject(arena, u8"Armature", kArmatureMatrix)),
        channels(hostbuild::makePoseChain(arena, joints)) {
    for (const auto& channel : channels) bones.emplace_back(channel.get(F::bPoseChannel::bone));
    for (const auto& bone : bones) boneCopies.emplace_back(bone);
    for (const auto& channel : channels) channelCopies.emplace_back(channel);
  }

  Vec3 armHead(std::size_t i) const { return hostbuild::floatsOf(bones[i], F::Bone::arm_head); }
  Vec3 armTail(std::size_t i) const { return hostbuild::floatsOf(bones[i], F::Bone::arm_tail); }

  // Channels and object untouched; each bone changed at most in its arm_head
  // (when head[i]) and arm_tail (when tail[i]).
  void expectOnlyJointsChanged(const std::vector<bool>& head, const std::vector<bool>& tail) const {
    EXPECT_TRUE(armatureCopy.unchanged());
    for (const auto& copy : channelCopies) EXPECT_TRUE(copy.unchanged());
    for (std::size_t i = 0; i < bones.size(); ++i) {
      SCOPED_TRACE(i);
      if (head[i] && tail[i]) {
        EXPECT_TRUE(boneCopies[i].unchangedBut(F::Bone::arm_head, F::Bone::arm_tail));
      } else if (head[i]) {
        EXPECT_TRUE(boneCopies[i].unchangedBut(F::Bone::arm_head));
      } else if (tail[i]) {
        EXPECT_TRUE(boneCopies[i].unchangedBut(F::Bone::arm_tail));
      } else {
        EXPECT_TRUE(boneCopies[i].unchanged());
      }
    }
  }

  void expectUnchanged() const { expectOnlyJointsChanged(std::vector<bool>(bones.size()), std::vector<bool>(bones.size())); }

  HostArena arena;
  Ref<host::Object> armature;
  RecordCopy<host::Object> armatureCopy{armature};
  std::vector<Ref<host::bPoseChannel>> channels;
  std::vector<Ref<host::Bone>> bones;
  std::vector<RecordCopy<host::Bone>> boneCopies;
  std::vector<RecordCopy<host::bPoseChannel>> channelCopies;
};

TEST(AlignBoneToWorld, GivesTheBoneXAlongMinusYAndYAlongItsDirection) {
  const float r5 = 1.0f / std::sqrt(5.0f);
  struct Case {
    Vec3 head, tail;
    Vec3 columns[3];
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}}},
      {{1, 1, 1}, {2, 3, 3}, {{0, -1, 0}, {r5, 0, 2 * r5}, {-2 * r5, 0, r5}}},
      {{0, 0, 0}, {-4, 1, 0}, {{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.tail));
    // The middle bone of a chain; its neighbours stay.
    PoseChain chain({{-1, 0, 0}, c.head, c.tail, {0, 0, 5}});
    test::Capture cap;
    Δ一pb骨对齐世界(chain.channels[1].addr());
    const auto m = hostbuild::floatsOf(chain.bones[1], F::Bone::bone_mat);
    for (std::size_t col = 0; col < 3; ++col) {
      EXPECT_TRUE(nearVec3({m[col * 3], m[col * 3 + 1], m[col * 3 + 2]}, c.columns[col], 1e-6)) << "column " << col;
    }
    EXPECT_TRUE(chain.boneCopies[1].unchangedBut(F::Bone::bone_mat));
    for (std::size_t i : {0u, 2u}) EXPECT_TRUE(chain.boneCopies[i].unchanged());
    for (const auto& copy : chain.channelCopies) EXPECT_TRUE(copy.unchanged());
    EXPECT_TRUE(chain.armatureCopy.unchanged());
    EXPECT_EQ(cap.console(), "");
  }
}

// Without a direction across −Y the frame has no Z axis. Along +Y the bone
// takes the identity, which is its own frame; along −Y or of zero length it
// keeps its rest matrix rather than the identity or a frame of an earlier call.
TEST(AlignBoneToWorld, ABoneAlongYOrOfZeroLength) {
  struct Case {
    const char* what;
    Vec3 tail;
    bool identity;
  };
  const Case cases[] = {{"along +Y", {0, 3, 0}, true},
                        {"along +Y, nearly", {0, 3, 1e-7f}, true},
                        {"along -Y", {0, -3, 0}, false},
                        {"zero length", {0, 0, 0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PoseChain chain({{0, 0, 0}, {1, 0, 0}});
    hostbuild::setFloats(chain.bones[0], F::Bone::tail, c.tail);
    hostbuild::setFloats(chain.bones[0], F::Bone::bone_mat, std::array<float, 9>{0, 0, 1, 1, 0, 0, 0, 1, 0});
    const RecordCopy before(chain.bones[0]);
    test::Capture cap;
    Δ一pb骨对齐世界(chain.channels[0].addr());
    if (c.identity) {
      EXPECT_EQ(hostbuild::floatsOf(chain.bones[0], F::Bone::bone_mat),
                (std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
      EXPECT_TRUE(before.unchangedBut(F::Bone::bone_mat));
    } else {
      EXPECT_TRUE(before.unchanged());
    }
    EXPECT_EQ(cap.console(), kCollinearZ);
  }
}

TEST(AlignChainUpright, MovesTheJointOntoTheUprightPlaneThroughTheEnds) {
  struct Case {
    const char* what;
    std::vector<Vec3> joints;
  };
  // Three-bone chains: the first two bones are aligned, the third stays.
  const Case cases[] = {
      {"on the X axis", {{0, 0, 0}, {1, 1, 1}, {2, 0, -1}, {3, 1, 0}}},
      {"slanted", {{0.2f, -0.1f, 0.5f}, {1.0f, 0.9f, 1.3f}, {1.9f, -0.3f, -0.4f}, {2.6f, 0.5f, 0.2f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PoseChain chain(c.joints);
    test::Capture cap;
    Δ二pb骨对齐地面(chain.channels[0].addr(), chain.channels[1].addr());
    const Vec3& root = c.joints[0];
    const Vec3& end = c.joints[2];
    const Vec3 joint =
        projectOntoPlane(c.joints[1], root, {end[0] - root[0], end[1] - root[1], 0.0}, {0.0, 0.0, 1.0});
    EXPECT_TRUE(nearVec3(chain.armTail(0), joint, kTol));
    EXPECT_TRUE(nearVec3(chain.armHead(1), joint, kTol));
    chain.expectOnlyJointsChanged({false, true, false}, {true, false, false});
    EXPECT_EQ(cap.console(), "");
  }
  // A joint at (1, 1, 1) between (0, 0, 0) and (2, 0, −1) lands at (1, 0, 1).
  PoseChain chain({{0, 0, 0}, {1, 1, 1}, {2, 0, -1}});
  Δ二pb骨对齐地面(chain.channels[0].addr(), chain.channels[1].addr());
  EXPECT_TRUE(nearVec3(chain.armHead(1), {1, 0, 1}, 1e-6));
}

TEST(AlignChainUpright, ChainsWithoutAnUprightPlaneStay) {
  struct Case {
    const char* what;
    std::vector<Vec3> joints;
  };
  const Case cases[] = {
      {"end above the root", {{1, 1, 0}, {2, 2, 1}, {1, 1, 3}}},
      {"end level with the root", {{1, 1, 0}, {2, 2, 1}, {3, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PoseChain chain(c.joints);
    test::Capture cap;
    Δ二pb骨对齐地面(chain.channels[0].addr(), chain.channels[1].addr());
    chain.expectUnchanged();
    EXPECT_EQ(cap.console(), kCollinearZ);
  }
}

// The plane through the chain's root, its end and the middle bone's midpoint.
std::vector<Vec3> flattenedJoints(const std::vector<Vec3>& j) {
  const Dvec u = between(j[0], j[3]);
  const Dvec v = between(j[0], midpoint(j[1], j[2]));
  return {j[0], projectOntoPlane(j[1], j[0], u, v), projectOntoPlane(j[2], j[0], u, v), j[3]};
}

TEST(AlignChainToItsPlane, MovesTheMiddleBoneOntoThePlaneOfTheChain) {
  const float3 p{0.5f, 0.5f, 0.5f}, u{1, 0, 1}, v{0, 1, 0};
  const auto inPlane = [&](float a, float b) {
    const float3 q = p + u * a + v * b;
    return Vec3{q.x, q.y, q.z};
  };
  struct Case {
    const char* what;
    std::vector<Vec3> joints;
  };
  const Case cases[] = {
      {"bent", kBentChain},
      {"already planar", {inPlane(0, 0), inPlane(1, 1), inPlane(2, -0.5f), inPlane(3, 0.2f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PoseChain chain(c.joints);
    test::Capture cap;
    Δ三pb骨对齐(0, 0, chain.channels[0].addr(), chain.channels[1].addr(), chain.channels[2].addr());
    const std::vector<Vec3> want = flattenedJoints(c.joints);
    EXPECT_TRUE(nearVec3(chain.armTail(0), want[1], kTol));
    EXPECT_TRUE(nearVec3(chain.armHead(1), want[1], kTol));
    EXPECT_TRUE(nearVec3(chain.armTail(1), want[2], kTol));
    EXPECT_TRUE(nearVec3(chain.armHead(2), want[2], kTol));
    chain.expectOnlyJointsChanged({false, true, true}, {true, true, false});
    EXPECT_EQ(cap.console(), "");
  }
}

const std::vector<Vec3> kFoldedChain{{0, 0, 0}, {1, 1, 0}, {1, -1, 0}, {2, 0, 0}};  // midpoint on the line
const std::vector<Vec3> kClosedChain{{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {0, 0, 0}};   // end on the root

TEST(AlignChainToItsPlane, ChainsWithoutAPlaneStay) {
  for (const auto* joints : {&kFoldedChain, &kClosedChain}) {
    PoseChain chain(*joints);
    test::Capture cap;
    Δ三pb骨对齐(0, 0, chain.channels[0].addr(), chain.channels[1].addr(), chain.channels[2].addr());
    chain.expectUnchanged();
    EXPECT_EQ(cap.console(), kCollinearZ);
  }
}

struct EditChain {
  explicit EditChain(const std::vector<Vec3>& joints) : bones(hostbuild::makeEditChain(arena, joints)) {
    for (float roll = 0.25f; const auto& bone : bones) {
      bone.set(F::EditBone::roll, roll);
      roll += 0.25f;
    }
  }
  Vec3 head(std::size_t i) const { return hostbuild::floatsOf(bones[i], F::EditBone::head); }
  Vec3 tail(std::size_t i) const { return hostbuild::floatsOf(bones[i], F::EditBone::tail); }
  float roll(std::size_t i) const { return bones[i].get(F::EditBone::roll); }

  // The Z axis of bone i's frame from its direction and roll.
  float3 zAxis(std::size_t i) const {
    const Dvec d = test::unitD(between(head(i), tail(i)));
    mat3 m;
    vec_roll_to_mat3_normalized({static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2])},
                                roll(i), m, armature::hostRollRoutine());
    return column(m, 2);
  }

  void align(const char* axis) { Δ3eb骨对齐roll(bones[0].addr(), bones[1].addr(), bones[2].addr(), axis); }

  HostArena arena;
  std::vector<Ref<host::EditBone>> bones;
};

// The normal of a pair: (second tail − first head) × first direction.
Dvec pairNormal(const EditChain& c, std::size_t first) {
  return test::unitD(test::crossD(between(c.head(first), c.tail(first + 1)), between(c.head(first), c.tail(first))));
}

TEST(AlignEditChain, FlattensTheChainAndTurnsEveryZAxisAlongThePlaneNormal) {
  EditChain chain(kBentChain);
  test::Capture cap;
  chain.align("Z");
  const std::vector<Vec3> want = flattenedJoints(kBentChain);
  EXPECT_EQ(chain.head(0), kBentChain[0]);
  EXPECT_TRUE(nearVec3(chain.tail(0), want[1], kTol));
  EXPECT_TRUE(nearVec3(chain.head(1), want[1], kTol));
  EXPECT_TRUE(nearVec3(chain.tail(1), want[2], kTol));
  EXPECT_TRUE(nearVec3(chain.head(2), want[2], kTol));
  EXPECT_EQ(chain.tail(2), kBentChain[3]);

  // a takes the normal of (a, b); b and c that of (b, c).
  const Dvec nAB = pairNormal(chain, 0), nBC = pairNormal(chain, 1);
  const auto asVec3 = [](const float3& v) { return Vec3{v.x, v.y, v.z}; };
  const auto toVec3 = [](const Dvec& v) { return Vec3{float(v[0]), float(v[1]), float(v[2])}; };
  EXPECT_TRUE(nearVec3(asVec3(chain.zAxis(0)), toVec3(nAB), kTol));
  EXPECT_TRUE(nearVec3(asVec3(chain.zAxis(1)), toVec3(nBC), kTol));
  EXPECT_TRUE(nearVec3(asVec3(chain.zAxis(2)), toVec3(nBC), kTol));
  EXPECT_EQ(cap.console(), "");
}

TEST(AlignEditChain, MinusXTurnsEveryRollByHalfATurn) {
  EditChain plain(kBentChain), flipped(kBentChain), unnamed(kBentChain);
  plain.align("X");
  flipped.align("-X");
  unnamed.align(nullptr);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(flipped.head(i), plain.head(i));
    EXPECT_EQ(flipped.tail(i), plain.tail(i));
    EXPECT_EQ(unnamed.roll(i), plain.roll(i));
    const double turn = std::remainder(double{flipped.roll(i)} - plain.roll(i), 2 * std::numbers::pi);
    EXPECT_NEAR(std::fabs(turn), std::numbers::pi, 1e-5);
  }
}

// A first bone of zero length has no direction for its frame, and its pair
// no normal: a and b keep their rolls from that pair, b and c take the
// second pair's, and no NaN reaches any bone.
TEST(AlignEditChain, ABoneOfZeroLengthKeepsItsRoll) {
  const std::vector<Vec3> joints{kBentChain[0], kBentChain[0], kBentChain[2], kBentChain[3]};
  // b starts at the root, which lies on the plane: flattening keeps a zero long.
  EditChain chain(joints);
  test::Capture cap;
  chain.align("Z");
  EXPECT_EQ(chain.roll(0), 0.25f);
  EXPECT_EQ(cap.console(), std::string(kCollinearX) + kCollinearX);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(std::isfinite(chain.roll(i)));
    for (const Vec3& p : {chain.head(i), chain.tail(i)}) EXPECT_TRUE(std::isfinite(p[0] + p[1] + p[2]));
  }
  const Dvec nBC = pairNormal(chain, 1);
  const float3 z = chain.zAxis(2);
  EXPECT_TRUE(nearVec3({z.x, z.y, z.z}, {float(nBC[0]), float(nBC[1]), float(nBC[2])}, kTol));
}

// A pair in one line has no plane normal: its first bone's frame has no Z
// axis and rolls 0; the second takes the next pair's roll as usual.
TEST(AlignEditChain, APairInOneLineRollsItsFirstBoneToZero) {
  EditChain chain({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}});
  chain.bones[0].set(F::EditBone::roll, 0.123f);
  test::Capture cap;
  chain.align("Z");
  EXPECT_EQ(chain.roll(0), 0.0f);
  EXPECT_EQ(cap.console(), std::string(kCollinearX) + kCollinearX);
  const Dvec nBC = pairNormal(chain, 1);
  for (std::size_t i : {1u, 2u}) {
    const float3 z = chain.zAxis(i);
    EXPECT_TRUE(nearVec3({z.x, z.y, z.z}, {float(nBC[0]), float(nBC[1]), float(nBC[2])}, kTol)) << i;
  }
}

TEST(AlignEditChain, ChainsWithoutAPlaneStay) {
  for (const auto* joints : {&kFoldedChain, &kClosedChain}) {
    EditChain chain(*joints);
    std::vector<RecordCopy<host::EditBone>> before(chain.bones.begin(), chain.bones.end());
    test::Capture cap;
    chain.align("-X");
    for (const auto& copy : before) EXPECT_TRUE(copy.unchanged());
    EXPECT_EQ(cap.console(), kCollinearZ);
  }
}

}  // namespace
}  // namespace sl
