// Settings lookups by name in the add-on's property group, in place.
#include <gtest/gtest.h>

#include <string>

#include "diagnostics/report.h"
#include "runtime/settings.h"
#include "support/host_builders.h"
#include "tests/support/capture.h"

namespace sl {
namespace {
using namespace hostbuild;
namespace F = host::fields;

// These tests put settings into a property group on a mesh object and look them up through a slot,
// meaning a pointer to a variable that holds the group's address. A hit gives a pointer into the
// property itself, so writes reach the setting; a miss gives -999 for numbers and null for text.
// The caller's location goes along with the lookups and decides what is printed, a negative line
// number asking for less. This label ends in the part after the backslash, which is what the
// messages show.
constexpr char kSourceLabel[] = "C:\\addon\\function_strandloom.MAIN";

class Settings : public testing::Test {
 protected:
  HostArena arena;
  // The order matters: holder is built in arena, top needs holder, and pp is added to top.
  Ref<host::Object> holder = makeMeshObject(arena, u8"Strips", {});
  IdProps top{arena, holder};
  IdProps pp = top.addGroup(u8"pp毛发o");
  host::addr_t group = 0;

  // The settings group in a local slot, as the hair code keeps it.
  PropertySlot settings() {
    // The result points at the member group, so it stays usable as long as the fixture, and a
    // later call refreshes the same slot.
    group = idpGroupFind(u"pp毛发o", topLevelSlot(holder), SL_HERE(SL_U8("t"))).addr();
    return &group;
  }
};

TEST_F(Settings, ReadAndWriteInPlace) {
  const auto count = pp.addInt(u8"ip毛发数", 12);
  pp.addFloat(u8"fp最长毛", 2.5f);
  pp.addString(u8"sp权seg", u8"头皮组");
  const PropertySlot slot = settings();
  ASSERT_NE(group, 0u);

  std::int32_t* n = idpInt(u"ip毛发数", slot, SL_HERE(SL_U8("t")));
  EXPECT_EQ(*n, 12);
  *n = 7;  // a write changes the setting itself
  EXPECT_EQ(count.get(F::IDProperty::data_val), 7);
  EXPECT_EQ(*idpFloat(u"fp最长毛", slot), 2.5f);
  EXPECT_STREQ(idpString(u"sp权seg", slot, SL_HERE(SL_U8("t"))), SL_U8("头皮组"));
  // The UTF-16 and the UTF-8 lookup must end at the same property record.
  EXPECT_EQ(idpGroupFind(u"sp权seg", slot, SL_HERE(SL_U8("t"))).addr(),
            idp巜s_(SL_U8("sp权seg"), slot, SL_HERE(SL_U8("t"))).addr());
}

TEST_F(Settings, MissingIntReadsMinus999FromOneSharedCell) {
  test::Capture cap;
  const PropertySlot slot = settings();
  std::int32_t* first = idpInt(u"bp要子级", slot, {-1, "f", "file"});
  EXPECT_EQ(*first, -999);  // a flag that tests non-zero takes it as set
  *first = 5;
  // Another missing name gives the same cell and sets it back to -999, wiping the 5. A pointer
  // from a failed lookup therefore holds its value only until the next miss.
  std::int32_t* second = idpInt(u"bp三角形", slot, {-1, "f", "file"});
  EXPECT_EQ(second, first);
  EXPECT_EQ(*first, -999);
  EXPECT_EQ(*idpFloat(u"fp根宽", slot), -999.0f);
  EXPECT_EQ(cap.console(), "");  // a negative line keeps the lookups silent
}

TEST_F(Settings, MissingIntDiagnosticNamesTheCaller) {
  test::Capture cap;
  const PropertySlot slot = settings();
  idpInt(u"bp要子级", slot, {2000000, SL_U8("ΔΔ毛发构建点面4"), kSourceLabel});
  const std::string line = cap.takeConsole();
  const std::string head =
      "\"!!!idpTmp 二二 Ψ0\"◆ 〔wc =bp要子级〕 〔i行 =1000000〕 〔s巜charU(func) =ΔΔ毛发构建点面4〕 "
      "〔s卝('\\',file,true,false,sPRINT) =function_strandloom.MAIN〕 ----------------行:";
  // Only the start and the end are compared; the reporting line number between them may change
  // freely.
  EXPECT_TRUE(line.starts_with(head)) << line;
  EXPECT_TRUE(line.ends_with("-------文件:BlenderLib/属性/属性\n")) << line;
}

TEST_F(Settings, NamesCompareExactlyByteForByte) {
  pp.addInt(u8"bpUV变了", 1);
  const PropertySlot slot = settings();
  EXPECT_EQ(*idpInt(u"bpUV变了", slot, {-1, "f", "file"}), 1);
  // Case counts, and in the next lookup so does length: a name that is only the beginning of a
  // member's name does not match.
  EXPECT_EQ(*idpInt(u"bpuv变了", slot, {-1, "f", "file"}), -999);
  EXPECT_EQ(*idpInt(u"bpUV变", slot, {-1, "f", "file"}), -999);
}

TEST_F(Settings, EmptyTextPrintsTheLocationAbsentTextIsSilent) {
  test::Capture cap;
  pp.addString(u8"sp权栋", u8"");
  const PropertySlot slot = settings();
  // A missing text and an empty one both give null; only the console tells them apart. The missing
  // one is silent, the empty one prints the caller's location.
  EXPECT_EQ(idpString(u"sp权mat", slot, {10, "f", kSourceLabel}), nullptr);
  EXPECT_EQ(cap.takeConsole(), "");
  EXPECT_EQ(idpString(u"sp权栋", slot, {10, SL_U8("集1组点权"), kSourceLabel}), nullptr);
  EXPECT_EQ(cap.takeConsole(), "------------行:10 ----函数:集1组点权----文件:function_strandloom.MAIN\n");
  // For an empty text a negative line drops the location but still prints the line break.
  EXPECT_EQ(idpString(u"sp权栋", slot, {-1, "f", kSourceLabel}), nullptr);
  EXPECT_EQ(cap.takeConsole(), "\n");
}

TEST_F(Settings, MissingGroupMakesEveryMemberMissing) {
  test::Capture cap;
  // The slot itself is valid and holds address 0, which is what a failed group lookup leaves
  // behind.
  const host::addr_t none = 0;
  EXPECT_FALSE(idpGroupFind(u"pp毛发o", &none, {1, "f", "file"}));
  EXPECT_EQ(*idpInt(u"ip毛发数", &none, {-1, "f", "file"}), -999);
  EXPECT_EQ(*idpFloat(u"fp最长毛", &none), -999.0f);
  EXPECT_EQ(idpString(u"sp权seg", &none, {1, "f", "file"}), nullptr);
  EXPECT_EQ(cap.takeConsole(), "");
  // Unlike the lookups above, this one reports the null group on the console.
  EXPECT_FALSE(idp巜s_(SL_U8("oA"), &none, {1, "f", "file"}));
  EXPECT_EQ(cap.takeConsole(), "★★★idp巜s_ ,idp 二二 Ψ0 0  要找的字= oA\n");
}

}  // namespace
}  // namespace sl
