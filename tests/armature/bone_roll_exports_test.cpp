// Roll from matrices and bone matrices through the exports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "exports/exports.h"
#include "tests/armature/armature_expect.h"
#include "support/host_build_scope.h"
#include "tests/support/capture.h"

namespace sl {
namespace {

namespace F = host::fields;
using hostbuild::HostArena;
using hostbuild::Vec3;
using testing::HasSubstr;

// Checks the exports that read a bone's roll from a 3x3 matrix, and those that store a roll in a
// bone or copy out its matrix. Tables pair matrices with expected rolls, and one table drives both
// the plain matrix exports and the export that writes to a bone. RecordCopy snapshots are taken
// before a call and compared after it, so a write outside the expected field shows up. Where
// message boxes are checked, a matrix with a direction must raise none, and a call on one whose
// column 1 is zero must raise exactly one.
constexpr float kHalfPi = 1.57079633f;
using Mat3 = std::array<float, 9>;

// A frame Blender 3.4.1 builds for direction (1, 2, 3) / √14 and roll 0.7.
constexpr Mat3 kHostFrame{0.819201231f, 0.312110543f, -0.481140822f, 0.267261267f, 0.534522593f,
                          0.8017838f,   0.507425785f, -0.78541255f,  0.354466319f};

// A positive factor changes the length of the columns but not their directions, so the roll
// expected of the result is that of m.
constexpr Mat3 scaled(const Mat3& m, float s) {
  Mat3 r{};
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = m[i] * s;
  return r;
}

using RollExport = float (*)(const float*, float*, float*);
// The name serves twice: it labels failures, and the report on a matrix without direction must
// carry it in its 函数 line.
struct NamedRollExport {
  const char* name;
  RollExport call;
};
const NamedRollExport kRollExports[] = {{"mat3_to_vec_roll_EXP", mat3_to_vec_roll_EXP},
                                        {"f33_axis丶roll", f33_axis丶roll}};

// The nine floats run column by column, so entries 3 to 5 are column 1, the direction the roll
// turns about. In the quarter turn about Y that column is (0, 1, 0), and column 0 is (0, 0, -1).
struct MatrixRoll {
  const char* what;
  Mat3 m;
  float roll;
};
const MatrixRoll kMatrixRolls[] = {
    {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0.0f},
    {"quarter turn about Y", {0, 0, -1, 0, 1, 0, 1, 0, 0}, kHalfPi},
    {"the host's frame", kHostFrame, 0.700000048f},
    // Column 1's squared length is 1e-8: short, but it has a direction.
    {"the host's frame scaled by 1e-4", scaled(kHostFrame, 1e-4f), 0.700000048f},
};

// Column 1 zero: no direction, no roll.
constexpr Mat3 kNoDirection{1, 0, 0, 0, 0, 0, 0, 0, 1};

TEST(RollExports, GiveTheDirectionAndRollOfAMatrix) {
  test::Capture cap;
  for (const NamedRollExport& e : kRollExports) {
    for (const MatrixRoll& c : kMatrixRolls) {
      SCOPED_TRACE(std::string(e.name) + ", " + c.what);
      // No case expects a 9, so an output the export leaves unwritten cannot pass.
      float vec[3] = {9, 9, 9};
      float roll = 9;
      EXPECT_NEAR(e.call(c.m.data(), vec, &roll), c.roll, 2e-6f);
      EXPECT_NEAR(roll, c.roll, 2e-6f);
      // With tolerance zero, the direction must come back as column 1 itself, not normalised. For
      // the frame scaled by 1e-4 that is about (2.67e-5, 5.35e-5, 8.02e-5), while the roll stays
      // 0.7.
      EXPECT_TRUE(test::nearVec3({vec[0], vec[1], vec[2]}, {c.m[3], c.m[4], c.m[5]}, 0.0));
      float rollOnly = 9;
      // A null vec is accepted and must not affect the roll, which is then compared for equality
      // with the first call's.
      EXPECT_NEAR(e.call(c.m.data(), nullptr, &rollOnly), c.roll, 2e-6f);
      EXPECT_EQ(rollOnly, roll);
    }
  }
  EXPECT_TRUE(cap.boxes().empty());
}

// Near −Y each host build reads a roll by its own routine: a rotation with
// roll 0.7 about (0.003, −1, −0.002) and one with roll −2.5 about
// (2e-4, −1, 2e-4), built apart from the host; Blender 3.4.1, 4.5.18 and
// 5.0.1 read these rolls from them (AxisRollFromMatrix), 2.80's routine
// reads others.
constexpr Mat3 kNearMinusY[] = {
    {-0.8888272047042847f, -0.003582938574254513f, 0.45822855830192566f, 0.002999980468302965f, -0.9999935030937195f,
     -0.001999987056478858f, 0.45823273062705994f, -0.0004029660776723176f, 0.888832151889801f},
    {-0.5984721183776855f, 4.053429438499734e-05f, 0.8011435866355896f, 0.00019999999494757503f, -0.9999999403953552f,
     0.00019999999494757503f, 0.8011435866355896f, 0.00027992314426228404f, 0.5984721183776855f},
};
// rolls[i] belongs to kNearMinusY[i], so the two arrays must keep the same order and length.
struct BuildRolls {
  host::HostBuild build;
  float rolls[2];
};
// For the second matrix 2.80 gives 0.641593, which is -2.5 + π. For the first it gives -1.652,
// which is 2.352 below 0.7, so no fixed offset converts one routine's rolls into the other's.
const BuildRolls kBuildRolls[] = {
    {host::HostBuild::blender280, {-1.65199947f, 0.641592622f}},  // the second half a turn off
    {host::HostBuild::blender34, {0.7000000476837158f, -2.5f}},
    {host::HostBuild::blender42, {0.7000000476837158f, -2.5f}},
    {host::HostBuild::blender45, {0.7000000476837158f, -2.5f}},
    {host::HostBuild::blender50, {0.7000000476837158f, -2.5f}},
};

TEST(RollExports, ReadTheRollNearMinusYByTheSelectedHostBuild) {
  for (const BuildRolls& b : kBuildRolls) {
    SCOPED_TRACE(host::hostBuildName(b.build));
    // The build must be selected before the call, because it decides which routine reads the roll.
    hostbuild::HostBuildScope scope(b.build);
    for (std::size_t i = 0; i < std::size(kNearMinusY); ++i) {
      float roll = 9;
      mat3_to_vec_roll_EXP(kNearMinusY[i].data(), nullptr, &roll);
      EXPECT_NEAR(roll, b.rolls[i], 2e-5f) << "matrix " << i;
    }
  }
}

TEST(RollExports, AMatrixWithoutDirectionGivesRollZeroAndReports) {
  for (const NamedRollExport& e : kRollExports) {
    SCOPED_TRACE(e.name);
    // Each export gets a fresh capture, so the single box expected below is counted per call and
    // not summed over the loop.
    test::Capture cap;
    float vec[3] = {9, 9, 9};
    float roll = 9;
    EXPECT_EQ(e.call(kNoDirection.data(), vec, &roll), 0.0f);
    EXPECT_EQ(roll, 0.0f);
    // vec is written even here: the zero column replaces the nines.
    EXPECT_TRUE(test::nearVec3({vec[0], vec[1], vec[2]}, {0, 0, 0}, 0.0));
    // A failed ASSERT ends the test before boxes()[0] could index an empty list.
    ASSERT_EQ(cap.boxes().size(), 1u);
    EXPECT_THAT(cap.boxes()[0].body, HasSubstr("条件 : f33[1] 二二 Ψ0"));
    // The space and newline after the name pin its end, so a longer name with the same beginning
    // does not match.
    EXPECT_THAT(cap.boxes()[0].body, HasSubstr(std::string("函数 : ") + e.name + " \n"));
  }
}

// Rest bones built with a roll give it back from their bone_mat.
TEST(PoseBoneRoll, ReadsTheRollOfTheRestMatrixAndWritesNothing) {
  // tail is an offset from the head at (0.5, -1, 2): {1, 2, 3} puts the bone's tail at (1.5, 1,
  // 5).
  struct Case {
    Vec3 tail;
    float roll;
  };
  // The rolls lie between -π and π and are compared directly, so an answer a whole turn off, such
  // as 4.183 for -2.1, fails.
  const Case cases[] = {
      {{0, 2, 0}, 0.0f}, {{1, 2, 3}, 0.7f}, {{-0.3f, 0.5f, -0.8f}, -2.1f}, {{0.9f, -0.2f, 0.1f}, 3.0f},
      {{0, 0, -1}, kHalfPi},
  };
  HostArena arena;
  test::Capture cap;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    const auto bone = hostbuild::makeBone(arena, {0.5f, -1, 2}, {0.5f + c.tail[0], -1 + c.tail[1], 2 + c.tail[2]}, c.roll);
    const auto channel = hostbuild::makePoseChannel(arena, u8"Bone", bone);
    const test::RecordCopy boneBefore(bone);
    const test::RecordCopy channelBefore(channel);
    EXPECT_NEAR(fΔ计算pb骨roll(channel.addr()), c.roll, 2e-6f);
    EXPECT_TRUE(boneBefore.unchanged());
    EXPECT_TRUE(channelBefore.unchanged());
  }
  EXPECT_TRUE(cap.boxes().empty());
}

TEST(ApplyRoll, StoresTheRollOfTheMatrixInTheBoneOnly) {
  HostArena arena;
  test::Capture cap;
  for (const MatrixRoll& c : kMatrixRolls) {
    SCOPED_TRACE(c.what);
    // No table entry expects the starting roll of 1.5, so a bone whose roll is left alone fails.
    const auto bone = hostbuild::makeBone(arena, {0, 0, 0}, {0, 0, 1}, 1.5f);
    const test::RecordCopy before(bone);
    EXPECT_NEAR(Δ应用pb骨roll(c.m.data(), bone.addr()), c.roll, 2e-6f);
    EXPECT_NEAR(bone.get(F::Bone::roll), c.roll, 2e-6f);
    // The current roll bytes are accepted and all others compared, so bone_mat must still hold its
    // old values: storing a roll does not rebuild the rest matrix.
    EXPECT_TRUE(before.unchangedBut(F::Bone::roll));
  }
  EXPECT_TRUE(cap.boxes().empty());
}

TEST(ApplyRoll, AMatrixWithoutDirectionLeavesTheRollAndReports) {
  HostArena arena;
  const auto bone = hostbuild::makeBone(arena, {0, 0, 0}, {0, 0, 1}, 1.5f);
  const test::RecordCopy before(bone);
  test::Capture cap;
  // The 0 is returned but not stored, since the bone keeps 1.5. The return value alone does not
  // reveal this, because the identity gives 0 too.
  EXPECT_EQ(Δ应用pb骨roll(kNoDirection.data(), bone.addr()), 0.0f);
  EXPECT_TRUE(before.unchanged());
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_THAT(cap.boxes()[0].body, HasSubstr("条件 : f33[1] 二二 Ψ0"));
}

TEST(PoseBoneRoll, AShortRestMatrixGivesItsRoll) {
  HostArena arena;
  const auto bone = hostbuild::makeBone(arena, {0, 0, 0}, {1, 2, 3}, 0.0f);
  // Only bone_mat is replaced. The bone was built with roll 0, so an answer of 0.7 has to come
  // from the matrix.
  hostbuild::setFloats(bone, F::Bone::bone_mat, scaled(kHostFrame, 1e-4f));
  test::Capture cap;
  EXPECT_NEAR(fΔ计算pb骨roll(hostbuild::makePoseChannel(arena, u8"Bone", bone).addr()), 0.7f, 2e-6f);
  EXPECT_TRUE(cap.boxes().empty());
}

TEST(PoseBoneRoll, ARestMatrixWithoutDirectionGivesRollZeroAndReports) {
  HostArena arena;
  const auto bone = hostbuild::makeBone(arena, {0, 0, 0}, {1, 2, 3}, 0.7f);
  // The bone was built with roll 0.7, so the 0 expected below rules out falling back on that
  // value.
  hostbuild::setFloats(bone, F::Bone::bone_mat, kNoDirection);
  test::Capture cap;
  EXPECT_EQ(fΔ计算pb骨roll(hostbuild::makePoseChannel(arena, u8"Bone", bone).addr()), 0.0f);
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_THAT(cap.boxes()[0].body, HasSubstr("条件 : f33[1] 二二 Ψ0"));
}

TEST(BoneMatrix, CopiesTheRestMatrixOfTheChannelsBone) {
  HostArena arena;
  const auto bone = hostbuild::makeBone(arena, {1, 0, 0}, {2, 2, 3}, -0.4f);
  const auto channel = hostbuild::makePoseChannel(arena, u8"Bone", bone);
  Mat3 out;
  // The nines expose entries left unwritten; the comparison below is exact and in stored order.
  out.fill(9);
  Δ得pb骨bone_mat(channel.addr(), out.data());
  EXPECT_EQ(out, hostbuild::floatsOf(bone, F::Bone::bone_mat));
}

}  // namespace
}  // namespace sl
