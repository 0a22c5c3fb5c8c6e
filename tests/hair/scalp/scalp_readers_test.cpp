// Scalp readers: vertex positions (mesh or shape key, local or world), one
// vertex group's weights and the shape-key blocks of an object.
#include "hair/scalp/scalp_readers.h"
#include "tests/hair/hair_fixture.h"

namespace sl::test {
namespace {
using testing::HasSubstr;

// The three points differ from one another, so a reader that mixed up their order would fail the
// comparisons. A shape key for this mesh needs three points too.
const std::vector<Vec3> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// The object and its curve data share one name, which the tests then look for in the messages
// about objects that are not meshes.
Ref<host::Object> makeCurveObject(HostArena& arena, std::u8string_view name) {
  return makeObject(arena, name, makeDataBlock<host::Curve>(arena, name));
}

std::vector<float3> positions(Ref<host::Object> scalp, bool world) { return hair::scalpVertexPositions(hair::readScalp(scalp), world); }

using ScalpPositions = HairTest;

// Both keys move the triangle along z in opposite directions, so the result shows which one was
// read. With two keys added and shapenr untouched the last one counts; setting shapenr to 1
// selects the first, so it numbers the keys from 1.
TEST_F(ScalpPositions, VerticesOrActiveShapeKey) {
  const auto scalp = makeMeshObject(arena, u8"头皮", {kTriangle, {{0, 1, 2}}});
  EXPECT_EQ(positions(scalp, false), toPoints(kTriangle));

  const std::vector<Vec3> raised = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  const std::vector<Vec3> sunk = {{0, 0, -1}, {1, 0, -1}, {0, 1, -1}};
  addShapeKey(arena, scalp, raised);
  addShapeKey(arena, scalp, sunk);
  EXPECT_EQ(positions(scalp, false), toPoints(sunk));
  scalp.set(F::Object::shapenr, std::int16_t{1});
  EXPECT_EQ(positions(scalp, false), toPoints(raised));
}

// One point for three vertices: the key is dropped as a whole, and its single point does not
// replace vertex 0.
TEST_F(ScalpPositions, ShapeKeyTooShortFallsBackToVertices) {
  const auto scalp = makeMeshObject(arena, u8"头皮", {kTriangle, {{0, 1, 2}}});
  addShapeKey(arena, scalp, {{5, 5, 5}});
  EXPECT_EQ(positions(scalp, false), toPoints(kTriangle));
}

TEST_F(ScalpPositions, WorldFlagAppliesTheObjectMatrix) {
  const auto scalp = makeMeshObject(arena, u8"头皮", {kTriangle, {{0, 1, 2}}});
  // Scale 2 about the origin, then move by (1, 2, 3).
  setWorldMatrix(scalp, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1});
  // The last four matrix numbers hold the move. Vertex (1, 0, 0) becomes (2, 0, 0) by the scale
  // and then (3, 2, 3); moving before scaling would give (4, 4, 6).
  EXPECT_EQ(positions(scalp, true), (std::vector<float3>{{1, 2, 3}, {3, 2, 3}, {1, 4, 3}}));
  EXPECT_EQ(positions(scalp, false), toPoints(kTriangle));
}

TEST_F(ScalpPositions, NonMeshGivesNoneAndSaysSo) {
  EXPECT_TRUE(positions(makeCurveObject(arena, u8"曲线"), true).empty());
  EXPECT_EQ(cap.takeConsole(), "!!!!这不是MESH :曲线");
}

// ---- One vertex group's weights

class GroupWeights : public HairTest {
 protected:
  // Vertices 1 and 3 each belong to two groups with different weights, so reading a neighbouring
  // group gives wrong numbers. The group searched for stands in the middle, with one group to pass
  // over and one never to be reached.
  void SetUp() override {
    addVertexGroup(arena, scalp, u8"前", {{0, 0.9f}, {1, 0.3f}});
    addVertexGroup(arena, scalp, u8"头发", {{1, 0.5f}, {3, 1.0f}});
    addVertexGroup(arena, scalp, u8"后", {{3, 0.1f}});
  }

  const std::vector<float>& weights() const { return vertexWeights; }

  std::vector<float> vertexWeights;
  Ref<host::Object> scalp = makeMeshObject(arena, u8"头皮", gridShape(1, 1));
};

TEST_F(GroupWeights, TakesTheNamedGroupsWeightsAndZeroElsewhere) {
  hair::集1组点权(vertexWeights, hair::readScalp(scalp), SL_U8("头发"));
  EXPECT_EQ(weights(), (std::vector<float>{0.0f, 0.5f, 0.0f, 1.0f}));
  // One line per group compared, the match included. The third group is absent because the search
  // stops at the second.
  EXPECT_EQ(cap.takeConsole(), "s组名= 头发○dg->name= 前 \ns组名= 头发○dg->name= 头发 \n");
}

// The single 7 marks the list as untouched in both size and value, since a successful read would
// leave four entries. An unknown name is compared with all three groups first; a null or empty
// name is refused before any comparison.
TEST_F(GroupWeights, MissingGroupOrNameLeavesTheWeightsAsTheyWere) {
  vertexWeights = {7.0f};
  hair::集1组点权(vertexWeights, hair::readScalp(scalp), SL_U8("无"));
  EXPECT_EQ(cap.takeConsole(),
            "s组名= 无○dg->name= 前 \n"
            "s组名= 无○dg->name= 头发 \n"
            "s组名= 无○dg->name= 后 \n"
            "!! dg=0 \n");
  for (const char* name : {static_cast<const char*>(nullptr), ""}) {
    hair::集1组点权(vertexWeights, hair::readScalp(scalp), name);
    EXPECT_EQ(cap.takeConsole(), "!!! 权 wc组名=Ψ0\n");
  }
  EXPECT_EQ(weights(), std::vector<float>{7.0f});
}

// Unlike a missing group, a group that exists but has no members does overwrite the list: the lone
// 7 gives way to one zero for each of the four vertices.
TEST_F(GroupWeights, GroupWithoutMembersGivesZeros) {
  const auto bare = makeMeshObject(arena, u8"Bare", gridShape(1, 1));
  addVertexGroup(arena, bare, u8"头发");  // the mesh has no deform vertices
  vertexWeights = {7.0f};
  hair::集1组点权(vertexWeights, hair::readScalp(bare), SL_U8("头发"));
  EXPECT_EQ(weights(), std::vector<float>(4, 0.0f));
}

// This failure is reported in a message box, where the curve handed to the position reader gives a
// console line. The old weights stay.
TEST_F(GroupWeights, NonMeshReportsWithItsName) {
  vertexWeights = {7.0f};
  hair::集1组点权(vertexWeights, hair::readScalp(makeCurveObject(arena, u8"曲线")), SL_U8("头发"));
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_THAT(cap.boxes()[0].body, HasSubstr("★!!!出错:曲线\n"));
  EXPECT_THAT(cap.boxes()[0].body, HasSubstr("条件 : o->type !=OB_MESH"));
  EXPECT_THAT(cap.boxes()[0].body, HasSubstr("函数 : 集1组点权"));
  EXPECT_EQ(weights(), std::vector<float>{7.0f});
}

// ---- Shape-key blocks

class KeyBlocks : public HairTest {
 protected:
  Ref<host::Object> mesh = makeMeshObject(arena, u8"头皮", {kTriangle, {{0, 1, 2}}});
  // Members are initialised in the order declared, so this block is the first of the mesh and the
  // reference, and the next one has index 1. Swapping the two declarations would break the
  // expected indices.
  Ref<host::KeyBlock> basis = addShapeKey(arena, mesh, kTriangle);
  Ref<host::KeyBlock> second = addShapeKey(arena, mesh, kTriangle);
  Ref<host::Object> curve = makeCurveObject(arena, u8"曲线");
  Ref<host::KeyBlock> curveBasis = addShapeKey(arena, curve, {});
};

TEST_F(KeyBlocks, IndexPicksReferenceOrNthBlock) {
  struct Case {
    Ref<host::Object> object;
    int index;
    Ref<host::KeyBlock> expected;
  };
  // Index -2 asks for the reference block, which here is also block 0. Index 2 lies just past the
  // two blocks, and -1 and -3 show that no other negative number is taken for the reference.
  const Case cases[] = {
      {mesh, -2, basis},   {mesh, 0, basis},       {mesh, 1, second}, {mesh, 2, {}},
      {mesh, -1, {}},      {mesh, -3, {}},         {curve, -2, curveBasis}, {curve, 0, curveBasis},
  };
  for (const Case& c : cases) {
    // Comparing addresses tells the blocks apart even though both hold the same points; an empty
    // reference stands for no block.
    EXPECT_EQ(hair::getKeyBlock(c.object, &c.index).addr(), c.expected.addr()) << c.index;
  }
  EXPECT_EQ(cap.takeConsole(), "");
}

// Each of the three failures has its own report: a box for a null object, a console line with the
// name for a mesh without keys, and a console line with the number for an unsupported type.
TEST_F(KeyBlocks, MissingObjectKeyOrTypeSaySo) {
  const int reference = -2;
  EXPECT_FALSE(hair::getKeyBlock({}, &reference));
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_THAT(cap.boxes()[0].body, HasSubstr("条件 : o 二二 Ψ0"));
  EXPECT_THAT(cap.boxes()[0].body, HasSubstr("函数 : getKeyBlock"));

  EXPECT_FALSE(hair::getKeyBlock(makeMeshObject(arena, u8"无键", {kTriangle, {}}), &reference));
  EXPECT_EQ(cap.takeConsole(), "!!! o 没有key= 无键\n");

  const auto empty = makeDataBlock<host::Object>(arena, u8"Empty");  // Object.type 0
  EXPECT_FALSE(hair::getKeyBlock(empty, &reference));
  EXPECT_EQ(cap.takeConsole(), "error type   0 \n");
}

// An object typed as one kind holding another's data: the key field of the
// kind its type names would be read from the wrong record.
TEST_F(KeyBlocks, DataOfAnotherKindIsNotReadForItsKey) {
  struct Case {
    Ref<host::Object> object;
    std::int16_t type;
    const char* console;
  };
  const Case cases[] = {
      {mesh, host::kObjectCurve, "error type   2 \n"},
      {curve, host::kObjectMesh, "error type   1 \n"},
  };
  for (const Case& c : cases) {
    // The true type is kept because the fixture's objects are changed in place. The console shows
    // the false type, 2 for the mesh posing as a curve, and the refusal is the same for the
    // reference and for a plain index.
    const std::int16_t own = c.object.get(F::Object::type);
    c.object.set(F::Object::type, c.type);
    for (const int index : {-2, 0}) {
      EXPECT_FALSE(hair::getKeyBlock(c.object, &index)) << c.console << index;
      EXPECT_EQ(cap.takeConsole(), c.console) << index;
    }
    // With the type put back the same object yields its block again, so the mismatch alone caused
    // the refusal.
    c.object.set(F::Object::type, own);
    const int reference = -2;
    EXPECT_TRUE(hair::getKeyBlock(c.object, &reference));
  }
  EXPECT_TRUE(cap.boxes().empty());
}

}  // namespace
}  // namespace sl::test
