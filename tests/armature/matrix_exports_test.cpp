// The 4x4 inversions, the proxy copy of one channel's pose data and the
// value print.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "exports/exports.h"
#include "tests/armature/armature_expect.h"
#include "tests/support/capture.h"

namespace sl {
namespace {

namespace F = host::fields;
using hostbuild::HostArena;
using hostbuild::Mat4;
using hostbuild::Vec3;
using testing::HasSubstr;

// Tests the inversion of 4x4 matrices, the copying of one channel's pose data onto five objects,
// and a value print. Matrices are flat arrays of 16 floats, stored column by column. product gives
// a times b: entry c * 4 + row sums, over k, a's entry in that row and column k times b's entry in
// row k and column c, and r must start at zero because the sums accumulate in it. An inverse is
// judged by multiplying it with its source and comparing the result with the unit matrix.
Mat4 product(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (std::size_t c = 0; c < 4; ++c)
    for (std::size_t row = 0; row < 4; ++row)
      for (std::size_t k = 0; k < 4; ++k) r[c * 4 + row] += a[k * 4 + row] * b[c * 4 + k];
  return r;
}

::testing::AssertionResult nearUnit(const Mat4& m, float tol) {
  for (std::size_t i = 0; i < 16; ++i) {
    // Entries 0, 5, 10 and 15 form the diagonal.
    const float want = i % 5 == 0 ? 1.0f : 0.0f;
    // The negated <= makes a NaN entry fail, since a comparison with NaN is false.
    if (!(std::fabs(m[i] - want) <= tol)) return ::testing::AssertionFailure() << "entry " << i << " is " << m[i];
  }
  return ::testing::AssertionSuccess();
}

// An object matrix: turned, scaled unevenly and moved.
constexpr Mat4 kObjectMatrix{0, 2, 0, 0, -0.5f, 0, 0.5f, 0, 0, 1.5f, 1.5f, 0, 3, -1, 7, 1};
// Entry 2 of every line is zero: the elimination stops on it.
constexpr Mat4 kSingular{2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1};
// The last line still has a 1 in entry 0, so a search for the first pivot across the lines finds
// one. Entries 0 and 3 are equal in every line, though, so the determinant is zero all the same.
constexpr Mat4 kZeroFirstColumn{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};

// The object record is unchanged but its world matrix, which later builds
// keep in the object's runtime data instead.
::testing::AssertionResult unchangedButTheWorldMatrix(const test::RecordCopy<host::Object>& before) {
  // Without the field in the record there is nothing to exempt, so every byte must match.
  return F::Object::obmat.present() ? before.unchangedBut(F::Object::obmat) : before.unchanged();
}

TEST(InvertInto, GivesOneAndTheInverseOfARegularMatrix) {
  Mat4 inverse;
  // Entry 0 of this matrix is 0 although its determinant is 1.5, so plain elimination has to
  // exchange lines to get past the first pivot.
  EXPECT_EQ(ΔΔ反转f44一为f44二(kObjectMatrix.data(), inverse.data()), 1);
  EXPECT_TRUE(nearUnit(product(kObjectMatrix, inverse), 1e-6f));
}

TEST(InvertInto, GivesZeroForASingularMatrix) {
  test::Capture cap;
  for (const Mat4& m : {kSingular, kZeroFirstColumn, Mat4{}}) {
    Mat4 inverse;
    // Only the return value signals failure here: the contents of inverse are not checked, and no
    // box may appear, unlike with Δ逆矩阵 below.
    EXPECT_EQ(ΔΔ反转f44一为f44二(m.data(), inverse.data()), 0);
  }
  EXPECT_TRUE(cap.boxes().empty());
}

TEST(InvertObjectMatrix, ReplacesObmatByItsInverse) {
  HostArena arena;
  const auto object = hostbuild::makeArmatureObject(arena, u8"Armature", kObjectMatrix);
  const test::RecordCopy before(object);
  Δ逆矩阵(object.addr());
  EXPECT_TRUE(nearUnit(product(kObjectMatrix, hostbuild::worldMatrix(object)), 1e-6f));
  EXPECT_TRUE(unchangedButTheWorldMatrix(before));
}

// A partial inverse would put a wrong, and for a zero pivot soon non-finite,
// matrix into the object: the matrix stays and the stop is reported.
TEST(InvertObjectMatrix, KeepsASingularMatrixAndReports) {
  HostArena arena;
  const auto object = hostbuild::makeArmatureObject(arena, u8"Armature", hostbuild::kIdentity);
  for (const Mat4& m : {kSingular, kZeroFirstColumn}) {
    hostbuild::setWorldMatrixAlone(object, m);
    // Taken after the singular matrix is set, so the comparison is with that state and not with
    // the identity the object was built with.
    const test::RecordCopy before(object);
    // A new capture for each matrix keeps the expected count at one box per call.
    test::Capture cap;
    Δ逆矩阵(object.addr());
    EXPECT_TRUE(before.unchanged());
    ASSERT_EQ(cap.boxes().size(), 1u);
    EXPECT_THAT(cap.boxes()[0].body, HasSubstr("条件 : obmat 主元 二二 Ψ0"));
    EXPECT_THAT(cap.boxes()[0].body, HasSubstr("函数 : Δ逆矩阵 \n"));
  }
}

TEST(PoseProxies, CopyTheChannelsMatricesOntoTheirObjects) {
  HostArena arena;
  const auto bone = hostbuild::makeBone(arena, {0.5f, 1, -2}, {0.5f, 1, 0}, 0.3f);
  const auto channel = hostbuild::makePoseChannel(arena, u8"Bone.002", bone);
  // Posed: a quarter turn about Z, moved to (4, 5, 6).
  const float h = 0.70710678f;
  // The translation (4, 5, 6) differs from pose_head and from the bone's head, so a proxy fed from
  // the wrong field is noticed.
  hostbuild::setFloats(channel, F::bPoseChannel::pose_mat, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1});
  hostbuild::setFloats(channel, F::bPoseChannel::chan_mat, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25f, 0, 0, 1});
  hostbuild::setFloats(channel, F::bPoseChannel::pose_head, {7, 8, 9});
  std::array<host::Ref<host::Object>, 5> objects;
  const char8_t* names[] = {u8"a", u8"b", u8"c", u8"d", u8"e"};
  for (std::size_t i = 0; i < objects.size(); ++i) objects[i] = hostbuild::makeEmptyObject(arena, names[i]);
  // The names bind to the array elements in order, so restHead is object "a" and rest is object
  // "e".
  const auto& [restHead, poseHead, pose, channelMatrix, rest] = objects;
  const test::RecordCopy restHeadBefore(restHead), poseHeadBefore(poseHead), poseBefore(pose),
      channelMatrixBefore(channelMatrix), restBefore(rest);
  const test::RecordCopy channelBefore(channel);
  const test::RecordCopy boneBefore(bone);

  test::Capture cap;
  // The first two objects take head positions, the next the posed location and rotation, and the
  // last two whole matrices.
  ΔΔ骨骼三物体3(restHead.addr(), poseHead.addr(), 0, pose.addr(), channelMatrix.addr(), rest.addr(), 0,
                channel.addr());
  EXPECT_EQ(cap.console(), "bpc＝Bone.002\n");

  EXPECT_EQ(hostbuild::floatsOf(pose, F::Object::loc), (Vec3{4, 5, 6}));
  // The scalar part comes first: a quarter turn about Z is (cos 45°, 0, 0, sin 45°), or (0.7071,
  // 0, 0, 0.7071). The opposite sign would be the same rotation but fails here.
  const auto q = hostbuild::floatsOf(pose, F::Object::quat);
  EXPECT_NEAR(q[0], h, 1e-6f);
  EXPECT_NEAR(q[1], 0, 1e-6f);
  EXPECT_NEAR(q[2], 0, 1e-6f);
  EXPECT_NEAR(q[3], h, 1e-6f);
  EXPECT_EQ(hostbuild::worldMatrix(channelMatrix), hostbuild::floatsOf(channel, F::bPoseChannel::chan_mat));
  EXPECT_EQ(hostbuild::worldMatrix(rest), hostbuild::floatsOf(bone, F::Bone::arm_mat));
  EXPECT_EQ(hostbuild::floatsOf(restHead, F::Object::loc), (Vec3{0.5f, 1, -2}));
  EXPECT_EQ(hostbuild::floatsOf(poseHead, F::Object::loc), (Vec3{7, 8, 9}));

  // The pose proxy receives only location and quaternion; its world matrix is not rewritten, while
  // the two matrix proxies below keep their location and rotation fields.
  EXPECT_TRUE(poseBefore.unchangedBut(F::Object::loc, F::Object::quat));
  EXPECT_TRUE(unchangedButTheWorldMatrix(channelMatrixBefore));
  EXPECT_TRUE(unchangedButTheWorldMatrix(restBefore));
  EXPECT_TRUE(restHeadBefore.unchangedBut(F::Object::loc));
  EXPECT_TRUE(poseHeadBefore.unchangedBut(F::Object::loc));
  EXPECT_TRUE(channelBefore.unchanged());
  EXPECT_TRUE(boneBefore.unchanged());
}

TEST(PoseProxies, WithoutAChannelNothingHappens) {
  HostArena arena;
  const auto object = hostbuild::makeEmptyObject(arena, u8"a");
  const test::RecordCopy before(object);
  test::Capture cap;
  // The channel is the last argument. When it is 0, even the line with the channel's name must not
  // be printed.
  ΔΔ骨骼三物体3(object.addr(), object.addr(), 0, object.addr(), object.addr(), object.addr(), 0, 0);
  EXPECT_TRUE(before.unchanged());
  EXPECT_EQ(cap.console(), "");
  EXPECT_TRUE(cap.boxes().empty());
}

TEST(PrintValue, PrintsTheBitsAsADoubleAndGivesTheLength) {
  test::Capture cap;
  const char expected[] = "物体三2.500000\n";
  // The double travels as its 64 bits in an integer argument. The result counts bytes without the
  // terminating zero: in UTF-8, 9 for the three characters, 8 for 2.500000 and 1 for the newline
  // make 18.
  EXPECT_EQ(ΔΔ物体三(0, std::bit_cast<std::uint64_t>(2.5), 0, 0), static_cast<std::int32_t>(sizeof expected - 1));
  EXPECT_EQ(cap.console(), expected);
}

}  // namespace
}  // namespace sl
