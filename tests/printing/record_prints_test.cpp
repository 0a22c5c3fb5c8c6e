// The debug prints of host records: the lines of small fixtures, the vertex
// flags they set, the singular inverse and the print allowance.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "exports/exports.h"
#include "exports/overlay_state_instance.h"
#include "host/object_matrix.h"
#include "support/armature_builders.h"
#include "support/host_builders.h"
#include "tests/printing/print_expect.h"
#include "tests/support/capture.h"

namespace sl::test {
namespace {
using namespace hostbuild;
namespace F = host::fields;

// These tests build small records in an arena, pass their addresses to the print exports and
// compare the captured console text, mostly character for character. Taking the console text also
// empties it, so a second call in the same test is compared on its own. Trouble such as a null
// argument shows up as a box, which is why several tests also check the boxes. Two prints do more
// than print: one changes the vertex flags it shows, another returns a length. The allowance test
// works on a global value instead of a record.
class RecordPrints : public testing::Test {
 protected:
  static Ref<host::Mesh> meshOf(Ref<host::Object> object) { return Ref<host::Mesh>(object.get(F::Object::data)); }
  HostArena arena;
  Capture cap;
};

TEST_F(RecordPrints, ShapeKeyBlockPrintsEveryFloatOfItsData) {
  const MeshShape grid = gridShape(3, 1);  // 8 vertices
  const auto object = makeMeshObject(arena, u8"Keyed", grid);
  addShapeKey(arena, object, grid.positions);
  PTSKco(object.addr(), 0);
  const std::string out = cap.takeConsole();
  // Three floats for each of the 8 vertices make 24 lines.
  EXPECT_EQ(count(out, "C__kb->data="), 24u);
  EXPECT_EQ(out.substr(0, 2 * std::strlen("C__kb->data=0.000000\n")), "C__kb->data=0.000000\nC__kb->data=0.000000\n");
  // The run 1, 0, 0 shows that the floats come vertex by vertex, x before y and z, and not grouped
  // by axis.
  EXPECT_NE(out.find("C__kb->data=1.000000\nC__kb->data=0.000000\nC__kb->data=0.000000\n"), std::string::npos);

  // An index without a key block prints nothing and raises no box, unlike a null object.
  PTSKco(object.addr(), 5);
  EXPECT_EQ(cap.takeConsole(), "");
  EXPECT_TRUE(cap.boxes().empty());
}

TEST_F(RecordPrints, VertexFlagsArePrintedAsTheyWereAndSetToOne) {
  const auto object = makeMeshObject(arena, u8"Flags", gridShape(1, 1));
  // From 4.0 on the flags are the selection attribute's booleans.
  auto* selection = reinterpret_cast<std::uint8_t*>(addVertexSelection(arena, meshOf(object)));
  // A null result means that this host keeps the flag in the vertex record, so the same test
  // covers both layouts.
  if (selection != nullptr) {
    selection[1] = 1;
  } else {
    // The value 6 is neither 0 nor 1, so the expected text proves that the stored byte is printed
    // as it is and not reduced to a truth value.
    Ref<host::MVert>(meshArray(meshOf(object), MeshArray::vertices)).at(1).set(F::MVert::flag, char{6});
  }
  PT另物名(object.addr());
  EXPECT_EQ(cap.takeConsole(), std::string("此点i旗0 0.000000\n此点i旗") + (selection != nullptr ? "1" : "6") +
                                   " 1.000000\n此点i旗0 0.000000\n此点i旗0 1.000000\n"
                                   "－－－－－－－－－－－－－－－\n");
  // The second print shows what the first left behind: every flag is 1, both those that were 0 and
  // the one that was 1 or 6.
  PT另物名(object.addr());
  EXPECT_EQ(cap.takeConsole(),
            "此点i旗1 0.000000\n此点i旗1 1.000000\n此点i旗1 0.000000\n此点i旗1 1.000000\n"
            "－－－－－－－－－－－－－－－\n");
}

TEST_F(RecordPrints, MeshStartPrintsTheLinesWhoseElementsExist) {
  const auto quad = makeMeshObject(arena, u8"Quad", MeshShape{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 1, 2}}, {{0, 1, 2, 3}}});
  // The selection count is set by hand with no vertex selected to match, so the printed 2 must
  // come from the stored field and not from counting.
  meshOf(quad).set(F::Mesh::totselect, std::int32_t{2});
  PT多边形(quad.addr(), 0, 0);
  // The vertex line mixes two vertices: 1 and 2 are x and y of the first, 6 is z of the second.
  EXPECT_EQ(cap.takeConsole(),
            "mesh->totvert＝4  totselect=2\nLmv->1.000000  2.000000  6.000000\nLme->1  2\nLmp->0  4  0\n");

  const auto point = makeMeshObject(arena, u8"Point", MeshShape{{{1, 2, 3}}, {}});
  PT多边形(point.addr(), 0, 0);
  // One vertex is not enough for the vertex line, whose third number comes from a second one;
  // without edges and faces their lines are left out as well.
  EXPECT_EQ(cap.takeConsole(), "mesh->totvert＝1  totselect=0\n");
  EXPECT_TRUE(cap.boxes().empty());
}

TEST_F(RecordPrints, ArrayRecordOfTheTestProperty) {
  const auto object = makeMeshObject(arena, u8"Props", gridShape(1, 1));
  // No "f_oA" group: the lookup of "test" in it prints its null line.
  PT数组属性记录(object.addr());
  // Both lookups fail: "f_oA" because the object has no properties at all, then "test" because the
  // first lookup gave nothing to search in.
  EXPECT_EQ(cap.takeConsole(),
            "★★★idp巜s_ ,idp 二二 Ψ0 0  要找的字= f_oA\n★★★idp巜s_ ,idp 二二 Ψ0 0  要找的字= test\n"
            "C_PT记录idp没有找到\n");

  const IdProps group = IdProps(arena, object).addGroup(u8"f_oA");
  PT数组属性记录(object.addr());
  // The group now exists but is empty, so the search in it fails without a null line and only the
  // closing message remains.
  EXPECT_EQ(cap.takeConsole(), "C_PT记录idp没有找到\n");

  group.addArray(u8"test", {1.5, -2.25});
  PT数组属性记录(object.addr());
  // The last number is the size of an element in bytes: 8 for doubles here, 4 for the floats
  // below.
  EXPECT_EQ(cap.takeConsole(), "C_PT记录i维＝1.500000 8\nC_PT记录i维＝-2.250000 8\n");

  // A float array is read within its own length, by its own element type.
  const auto other = makeMeshObject(arena, u8"Floats", gridShape(1, 1));
  IdProps(arena, other).addGroup(u8"f_oA").addArray(u8"test", {0.5}, true);
  PT数组属性记录(other.addr());
  EXPECT_EQ(cap.takeConsole(), "C_PT记录i维＝0.500000 4\n");
}

TEST_F(RecordPrints, ASingularMatrixPrintsThePartialInverse) {
  const auto object = makeMeshObject(arena, u8"Flat", gridShape(1, 1));
  // No y axis: the elimination stops at the second column, after the first
  // was divided by its pivot; the third is left as the unit matrix has it.
  const float obmat[16] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
  std::memcpy(host::worldMatrixOf(object), obmat, sizeof obmat);
  // The stored inverse is set to the unit matrix, which does not belong to obmat. It must be
  // printed as stored, whereas the third matrix is worked out from obmat.
  std::memcpy(host::inverseWorldMatrixOf(object), kIdentity.data(), sizeof obmat);
  PT物f44(object.addr(), 0);
  const std::string unit =
      "  1.000000    0.000000    0.000000    0.000000  \n  0.000000    1.000000    0.000000    0.000000  \n"
      "  0.000000    0.000000    1.000000    0.000000  \n  0.000000    0.000000    0.000000    1.000000  \n";
  // In the third matrix 0.5 is 1 / 2, from the first column. The third column would give 1 / 4 but
  // keeps its 1, because the elimination stopped before reaching it.
  EXPECT_EQ(cap.takeConsole(),
            "OBFlat o->obmat＝ \n"
            "  2.000000    0.000000    0.000000    0.000000  \n  0.000000    0.000000    0.000000    0.000000  \n"
            "  0.000000    0.000000    4.000000    0.000000  \n  0.000000    0.000000    0.000000    1.000000  \n"
            "OBFlat o->imat \n" +
                unit +
                "OBFlat f44反 \n"
                "  0.500000    0.000000    0.000000    0.000000  \n  0.000000    1.000000    0.000000    0.000000  \n"
                "  0.000000    0.000000    1.000000    0.000000  \n  0.000000    0.000000    0.000000    1.000000  \n"
                "－－－－－－－－－－－－－\n");
}

TEST_F(RecordPrints, ObjectAtTheOriginPrintsTheUnitMatrixColumnByColumn) {
  const auto object = makeMeshObject(arena, u8"Origin", gridShape(1, 1));
  const int printed = ΔPT物体(object.addr());
  EXPECT_EQ(cap.takeConsole(),
            "物体丅0.000000   0.000000   0.000000\n"
            "矩阵＝1.000000  矩阵＝0.000000  矩阵＝0.000000  矩阵＝0.000000  \n"
            "矩阵＝0.000000  矩阵＝1.000000  矩阵＝0.000000  矩阵＝0.000000  \n"
            "矩阵＝0.000000  矩阵＝0.000000  矩阵＝1.000000  矩阵＝0.000000  \n"
            "矩阵＝0.000000  矩阵＝0.000000  矩阵＝0.000000  矩阵＝1.000000  \n"
            "－－－－－－－－－－－－－\n");
  // The result is the length of the closing line alone, not of all the text. It counts bytes, and
  // each of these wide dashes takes three in UTF-8.
  EXPECT_EQ(printed, static_cast<int>(std::strlen("－－－－－－－－－－－－－\n")));
}

TEST_F(RecordPrints, PoseChannelPrintsItsPlacement) {
  // Head and tail differ only in z, 3 against 5, so swapping them would show. The matrix line is
  // expected to give the head's position.
  const auto channel = makePoseChannel(arena, u8"Bone", makeBone(arena, {1, 2, 3}, {1, 2, 5}));
  ΔPTbpc(channel.addr());
  EXPECT_EQ(cap.takeConsole(),
            "bpc->pose_mat=1.000000  2.000000  3.000000 \nbpc->pose_head=1.000000  2.000000  3.000000 \n"
            "bpc->pose_tail=1.000000  2.000000  5.000000 \n");
}

TEST_F(RecordPrints, PrintingIsAllowedWhileTheAllowanceIsAboveZero) {
  auto& allowance = overlay::overlayListsG.printAllowance;
  // The allowance is global and outlives the test, so its value is kept here and put back at the
  // end. The checks in the loop do not abort the test, so the restoring line is reached even when
  // one fails.
  const std::int32_t before = allowance;
  // The values sit on both sides of the limit: 5 and 1 allow printing, 0 and -3 do not.
  for (const auto& [value, allowed] : {std::pair{5, 1}, std::pair{1, 1}, std::pair{0, 0}, std::pair{-3, 0}}) {
    allowance = value;
    EXPECT_EQ(iΔ打印次数(), allowed) << value;
  }
  allowance = before;
}

TEST_F(RecordPrints, NullArgumentsAreReportedAndPrintNothing) {
  PTSKco(0, 0);
  PT另物名(0);
  PT多边形(0, 0, 0);
  PT数组属性记录(0);
  PT物f44(0, 0);
  ΔPTbpc(0);
  EXPECT_EQ(ΔPT物体(0), 0);
  EXPECT_EQ(cap.takeConsole(), "");
  // Seven calls, one box each; the one export that returns a length gives 0.
  EXPECT_EQ(cap.boxes().size(), 7u);
}

}  // namespace
}  // namespace sl::test
