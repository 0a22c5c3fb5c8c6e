// Missing records and caller matrices are reported with the condition that
// failed, and nothing is read through them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "exports/exports.h"
#include "tests/armature/armature_expect.h"
#include "tests/support/capture.h"

namespace sl {
namespace {

namespace F = host::fields;
using hostbuild::HostArena;
using testing::HasSubstr;

// One call with a missing argument. The condition is the bare text of the check; expectOneReport
// adds the label before it and the line end after it.
struct Case {
  const char* what;
  std::function<void()> call;
  const char* condition;
};

// The Capture must exist before the call, or the report would not be collected. ASSERT_EQ leaves
// only this helper, before boxes()[0] is read from an empty list, so the callers' loops go on with
// the next case. The two blanks and the newline after the condition keep a longer condition that
// merely begins with the same text from matching.
void expectOneReport(const Case& c) {
  SCOPED_TRACE(c.what);
  test::Capture cap;
  c.call();
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_THAT(cap.boxes()[0].body, HasSubstr(std::string("条件 : ") + c.condition + "  \n"));
}

// Each row must yield exactly one box, so a call has to stop at the check that failed instead of
// running on into another report.
TEST(NullRecords, AreReportedByTheExportsThatGetThem) {
  HostArena arena;
  const auto bone = hostbuild::makeBone(arena, {0, 0, 0}, {0, 0, 1});
  const auto channel = hostbuild::makePoseChannel(arena, u8"Bone", bone).addr();
  const auto object = hostbuild::makeEmptyObject(arena, u8"Empty").addr();
  const auto edit = hostbuild::makeEditBone(arena, {0, 0, 0}, {0, 0, 1}).addr();
  // The first nine floats are a 3x3 identity. With sixteen elements the same array is also long
  // enough to be passed as an f44 argument.
  float m[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // The first row hands over &roll together with a null matrix, and the 9 must survive until the
  // check after the loop.
  float roll = 9;
  const Case cases[] = {
      {"roll of no matrix", [&] { EXPECT_EQ(mat3_to_vec_roll_EXP(nullptr, nullptr, &roll), 0.0f); }, "f33 二二 Ψ0"},
      {"roll into no slot", [&] { EXPECT_EQ(f33_axis丶roll(m, nullptr, nullptr), 0.0f); }, "roll 二二 Ψ0"},
      {"roll of no channel", [&] { EXPECT_EQ(fΔ计算pb骨roll(0), 0.0f); }, "pb 二二 Ψ0"},
      {"roll into no bone", [&] { EXPECT_EQ(Δ应用pb骨roll(m, 0), 0.0f); }, "bone 二二 Ψ0"},
      {"apply no matrix", [&] { EXPECT_EQ(Δ应用pb骨roll(nullptr, bone.addr()), 0.0f); }, "f33 二二 Ψ0"},
      {"matrix of no channel", [&] { Δ得pb骨bone_mat(0, m); }, "pb 二二 Ψ0"},
      {"matrix into nothing", [&] { Δ得pb骨bone_mat(channel, nullptr); }, "f33 二二 Ψ0"},
      {"invert nothing", [&] { EXPECT_EQ(ΔΔ反转f44一为f44二(nullptr, m), 0); }, "f44 二二 Ψ0"},
      {"invert into nothing", [&] { EXPECT_EQ(ΔΔ反转f44一为f44二(m, nullptr), 0); }, "f44 二二 Ψ0"},
      {"invert no object", [&] { Δ逆矩阵(0); }, "o 二二 Ψ0"},
      {"proxies without c", [&] { ΔΔ骨骼三物体3(object, object, 0, 0, object, object, 0, channel); }, "oc 二二 Ψ0"},
      {"proxies without e", [&] { ΔΔ骨骼三物体3(object, object, 0, object, object, 0, 0, channel); }, "oe 二二 Ψ0"},
      {"world without channel", [&] { Δ一pb骨对齐世界(0); }, "pb 二二 Ψ0"},
      {"upright without b", [&] { Δ二pb骨对齐地面(channel, 0); }, "pb 二二 Ψ0"},
      {"plane without c", [&] { Δ三pb骨对齐(0, 0, channel, channel, 0); }, "pb 二二 Ψ0"},
      {"edit chain without b", [&] { Δ3eb骨对齐roll(edit, 0, edit, "-X"); }, "eb 二二 Ψ0"},
  };
  for (const Case& c : cases) expectOneReport(c);
  EXPECT_EQ(roll, 9.0f);
}

// A channel whose bone is missing: every export that goes through it to the
// bone reports and writes nothing.
TEST(NullRecords, AChannelWithoutItsBoneIsReported) {
  HostArena arena;
  const auto bone = hostbuild::makeBone(arena, {0, 0, 0}, {1, 1, 0});
  const auto good = hostbuild::makePoseChannel(arena, u8"Bone", bone).addr();
  // The empty last argument leaves this channel without a bone while its own address is valid, so
  // the pb check passes and the bone check is the one that fails.
  const auto boneless = hostbuild::makePoseChannel(arena, u8"Bone.001", {});
  const auto object = hostbuild::makeEmptyObject(arena, u8"Empty");
  // Both copies are taken before the calls and compared after the loop, so a write by one of the
  // rows shows, such as one to the good channel's bone before the other channel is found to lack
  // its own.
  const test::RecordCopy boneBefore(bone);
  const test::RecordCopy objectBefore(object);
  const auto o = object.addr();
  const auto b = boneless.addr();
  // Filled with 9 so that a write to the first element shows after the loop.
  float m[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
  const Case cases[] = {
      {"roll", [&] { EXPECT_EQ(fΔ计算pb骨roll(b), 0.0f); }, "bone 二二 Ψ0"},
      {"matrix", [&] { Δ得pb骨bone_mat(b, m); }, "bone 二二 Ψ0"},
      {"proxies", [&] { ΔΔ骨骼三物体3(o, o, 0, o, o, o, 0, b); }, "bone 二二 Ψ0"},
      {"world", [&] { Δ一pb骨对齐世界(b); }, "bone 二二 Ψ0"},
      {"upright", [&] { Δ二pb骨对齐地面(good, b); }, "bone 二二 Ψ0"},
      {"plane", [&] { Δ三pb骨对齐(0, 0, good, good, b); }, "bone 二二 Ψ0"},
  };
  for (const Case& c : cases) expectOneReport(c);
  EXPECT_EQ(m[0], 9.0f);
  EXPECT_TRUE(boneBefore.unchanged());
  EXPECT_TRUE(objectBefore.unchanged());
}

}  // namespace
}  // namespace sl
