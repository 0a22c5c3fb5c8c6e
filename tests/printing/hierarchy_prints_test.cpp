// The hierarchy cache printed four levels deep from each entry, the handle
// it must come through, and the same walk over a pose-bone map.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "exports/exports.h"
#include "exports/scene_state_instance.h"
#include "printing/hierarchy_prints.h"
#include "support/armature_builders.h"
#include "support/scene_builders.h"
#include "tests/printing/print_expect.h"
#include "tests/support/capture.h"

namespace sl::test {
namespace {
using namespace hostbuild;
namespace F = host::fields;
using scene::pare;

// Each test here captures console text and boxes, runs a print over a small hierarchy, and
// compares both with what the walk must produce. The fixture empties the global cache before and
// after a test, so that entries of one test never show up in the next. Cache tests fill that
// global map by hand and pass its address to the print; the last test hands a local map straight
// to the printing function. Links between entries are addresses, which the prints show as the low
// 32 bits read as a signed number, and this helper renders them alike.
std::string low32(host::addr_t address) {
  return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(address)));
}

class HierarchyPrints : public testing::Test {
 protected:
  HierarchyPrints() { scene::hierarchyCacheG = {}; }
  ~HierarchyPrints() override { scene::hierarchyCacheG = {}; }

  auto& map() { return scene::hierarchyCacheG.Mo父VpareG; }
  // The value is the address of the map that map() returns, so entries written through map() are
  // what the print walks.
  std::uint64_t handle() { return Mo父VpareG巜(); }

  // The arena stands before the file because members are initialised in this order and
  // makeSceneFile already builds in it.
  HostArena arena;
  SceneFile file = makeSceneFile(arena, 1);
  Capture cap;
};

TEST_F(HierarchyPrints, AnEmptyCachePrintsItsHeaderOnly) {
  PTMoVpareBaseG凸(handle(), 0);
  EXPECT_EQ(cap.takeConsole(), "---------PTMoVpareBaseG------------0--------------------\n");
  EXPECT_TRUE(cap.boxes().empty());
}

TEST_F(HierarchyPrints, AnyOtherAddressIsReportedAndNotRead) {
  std::uint64_t notAMap[4] = {};
  // A readable address and a null one each raise one box, hence two below.
  PTMoVpareBaseG凸(reinterpret_cast<std::uint64_t>(notAMap), 0);
  PTMoVpareBaseG凸(0, 0);
  EXPECT_EQ(cap.takeConsole(), "");
  EXPECT_EQ(cap.boxes().size(), 2u);
}

// A chain of six objects, each the parent of the next, linked down: the walk
// from the root's entry prints four levels and stops before the fifth (E).
// D and E have no base, whose names raise their report.
TEST_F(HierarchyPrints, ACacheIsPrintedFourLevelsDeep) {
  std::vector<Ref<host::Object>> chain;
  for (const auto* name : {u8"R", u8"A", u8"B", u8"C", u8"D", u8"E"}) {
    // The parent is the object pushed last; the first one gets an empty reference and becomes the
    // root.
    chain.push_back(addObject(arena, file.scenes[0].layer, name, chain.empty() ? Ref<host::Object>() : chain.back()));
  }
  // The body sees i as 3, 2, 1, 0: the deepest entry comes first, so that the one above can link
  // to it. At i = 3 the lookup of D creates its entry, still empty, which is filled after the
  // loop.
  for (std::size_t i = 4; i-- > 0;) {
    const Ref<host::Object> child = chain[i + 1];
    // A, B and C get their base; D, at i = 3, gets 0 and therefore prints as (null).
    const host::addr_t base = i + 1 < 4 ? baseOf(file.scenes[0].layer, child).addr() : 0;
    const scene::Vpare& below = map()[child.addr()];
    map()[chain[i].addr()].push_back(pare{child.addr(), chain[i].addr(), base, scene::addressOf(below)});
  }
  // The fifth entry, D's, holds E with neither a base nor a link, since E has no children.
  map()[chain[4].addr()].push_back(pare{chain[5].addr(), chain[4].addr(), 0, 0});
  // The link stored in entry i is the address of entry i + 1, so link(0) belongs to A's entry.
  const auto link = [&](std::size_t i) { return low32(map()[chain[i].addr()][0].ΨVpare); };

  PTMoVpareBaseG凸(handle(), 0);
  const std::string out = cap.takeConsole();
  EXPECT_EQ(out.rfind("---------PTMoVpareBaseG------------5--------------------\n", 0), 0u);
  const std::string fromRoot =
      "o父= R · IT.second.size()= 1\n"
      "  --pare第一层.oSelf= (A) · pare第一层.oP= [R] · pare第一层.base= (A) · pare第一层.ΨVpare= " + link(0) + "\n"
      "  --pare第一层.ΨVpare->size()= 1\n"
      "   ---里面的,pare第二层.oSelf= (B) · pare第二层.oP= [A] · pare第二层.base= (B) ·pare.ΨVpare= " + link(1) + "\n"
      "   ---pare第二层.ΨVpare->size()= 1\n"
      "    ----里面的 pare第三层.oSelf= (C) · pare第三层.oP= [B] · pare第三层.base= (C) · pare第三层.ΨVpare= " +
      link(2) + "\n"
      "     ----pare第三层.ΨVpare->size()= 1\n"
      "      -----里面的 pare第四层.oSelf= (D) · pare第四层.base= ((null)) · pare第四层.ΨVpare= " + link(3) + "\n";
  // The heading of another entry must follow D's line at once; a fifth-level line would break the
  // match.
  EXPECT_NE(out.find(fromRoot + "o父="), std::string::npos) << out;
  // Every entry's walk is printed; E lies within four levels of every entry
  // but the root's.
  EXPECT_EQ(count(out, "o父="), 5u);
  EXPECT_EQ(count(out, "oSelf= (E)"), 4u);
  // D is met from R, A, B and C, and E from A, B, C and D. Each of these eight prints asks for the
  // name of a base that is 0 and raises one box.
  EXPECT_EQ(cap.boxes().size(), 4u + 4u);
}

// ---- Pose-bone maps

TEST_F(HierarchyPrints, PoseBoneMapAddressesAreRefusedUnread) {
  printing::PoseBoneMap map;
  // Even the address of a real map is refused, with one box and no output; the next test therefore
  // calls the printing function directly.
  PTMoVparePbG(reinterpret_cast<std::uint64_t>(&map), 0);
  EXPECT_EQ(cap.takeConsole(), "");
  EXPECT_EQ(cap.boxes().size(), 1u);
}

TEST_F(HierarchyPrints, APoseBoneMapIsPrintedFourLevelsDeep) {
  // The vector gets its full size at once: the records point at each other, and growing it later
  // would leave those pointers dangling.
  std::vector<printing::PoseBoneRecord> bones(6);
  for (std::size_t i = 0; i < bones.size(); ++i) {
    const std::u8string name = u8"Bone" + std::u8string(1, static_cast<char8_t>(u8'0' + i));
    bones[i].self = makePoseChannel(arena, name, {}).addr();
    if (i > 0) bones[i].parent = &bones[i - 1];
    if (i + 1 < bones.size()) bones[i].children = {&bones[i + 1]};
  }
  // The only entry maps Bone0 to Bone1; deeper levels are reached through the children pointers.
  // The fourth level is Bone4, which still counts one child, but Bone5 is not printed.
  const printing::PoseBoneMap map{{&bones[0], {&bones[1]}}};
  printing::printPoseBoneMap(map);
  EXPECT_EQ(cap.takeConsole(),
            "---------PTMoVparePbG------------1--------------------\n"
            "Ψpera父= Bone0 · IT.second.size()= 1\n"
            "  --Ψpare第一层->self= Bone1 · Ψpare第一层->ΨP= Bone0 · Ψpare第一层->VΨpb子.size()= 1\n"
            "  --Ψpare第一层->VΨpb子.size()->size()= 1\n"
            "   ---里面的,Ψpare第二层->self= Bone2 · Ψpare第二层->ΨP= Bone1 · Ψpare第二层.VΨpb子.size()= 1\n"
            "   ---Ψpare第二层->VΨpb子.size()= 1\n"
            "    ----里面的 Ψpare第三层->self= Bone3 · Ψpare第三层->ΨP= Bone2 ·  Ψpare第三层->VΨpb子.size()= 1\n"
            "     ----Ψpare第三层->VΨpb子.size()= 1\n"
            "      -----里面的 Ψpare第四层.self= Bone4 · Ψpare第四层.VΨpb子.size()= 1\n");
}

}  // namespace
}  // namespace sl::test
