// The strip output exports: UVs, positions, polygon centres, the other
// object's address, one hair's length and the material indices, and what
// each does with missing records.
#include <cstring>
#include <functional>

#include "hair/geometry/built_geometry.h"
#include "tests/hair/hair_fixture.h"

namespace sl::test {
namespace {
using hair::hairStateG;
using hair::UvCorner;
using hair::UvList;

// Takes the object's data pointer as a mesh without checking its type, so it suits only objects
// known to carry one.
Ref<host::Mesh> meshOf(Ref<host::Object> object) { return Ref<host::Mesh>(object.get(F::Object::data)); }

// Gives one UV per face corner rather than per vertex: a 2 by 1 grid yields eight, four for each
// quad, in loop order.
std::vector<Vec2> meshUVs(Ref<host::Mesh> mesh) {
  std::vector<Vec2> out;
  for (int i = 0; i < mesh.get(F::Mesh::totloop); ++i) out.push_back(cornerUv(mesh, i));
  return out;
}

std::vector<int> uvSizes(const UvList& list) {
  std::vector<int> sizes;
  for (const auto& entry : list) sizes.push_back(static_cast<int>(entry.size()));
  return sizes;
}

// Reads the mesh's own coordinates, never a shape key's, so a test can tell which of the two a
// write went to.
std::vector<float3> vertexPositions(Ref<host::Mesh> mesh) {
  std::vector<float3> out;
  for (int i = 0; i < mesh.get(F::Mesh::totvert); ++i) {
    const Vec3 co = vertexPosition(mesh, i);
    out.push_back({co[0], co[1], co[2]});
  }
  return out;
}

// Treats the block's data as totelem packed float3 values and returns a copy, so later writes to
// the key do not change the result.
std::vector<float3> keyPositions(Ref<host::KeyBlock> block) {
  const auto* data = reinterpret_cast<const float3*>(block.get(F::KeyBlock::data));
  return {data, data + block.get(F::KeyBlock::totelem)};
}

// Testing i + 2 against the size, rather than subtracting from it, keeps an empty list from
// wrapping around; one or two trailing floats are dropped.
std::vector<float3> asPoints(const std::vector<float>& floats) {
  std::vector<float3> out;
  for (std::size_t i = 0; i + 2 < floats.size(); i += 3) out.push_back({floats[i], floats[i + 1], floats[i + 2]});
  return out;
}

// The size check is an ASSERT because the loop indexes both lists. It ends only this helper, so
// the calling test carries on after a mismatch.
void expectNear(const std::vector<float3>& actual, const std::vector<float3>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-6f);
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-6f);
    EXPECT_NEAR(actual[i].z, expected[i].z, 1e-6f);
  }
}

// Needs at least one corner, since the sum is scaled by one over their number.
float3 meanOf(const std::vector<Vec3>& positions, std::initializer_list<int> corners) {
  float3 sum{0, 0, 0};
  for (const int c : corners) sum += float3{positions[c][0], positions[c][1], positions[c][2]};
  return sum * (1.0f / static_cast<float>(corners.size()));
}

// ---- SetUV

using SetUv = HairTest;

// Follows one list through three calls: a foreign source, an empty one, and the list itself. The
// later steps rely on the sizes 4, 4, 1 left by the first.
TEST_F(SetUv, CopiesAForeignSourceAndFitsEachEntryToItsPolygon) {
  const auto mesh = makeMesh(arena, gridShape(2, 1));
  addLoopUVs(arena, mesh);
  // Three corners for a quad, five for a quad, and an entry beyond the mesh.
  const UvList source = {{{0.1f, 0.1f, 0}, {0.2f, 0.2f, 0}, {0.3f, 0.3f, 0}},
                         {{0.4f, 0.4f, 0}, {0.5f, 0.5f, 0}, {0.6f, 0.6f, 0}, {0.7f, 0.7f, 0}, {0.8f, 0.8f, 0}},
                         {{0.9f, 0.9f, 0}}};
  // A leftover entry that the copy must replace; its value appears nowhere in the expected UVs.
  hairStateG.uvListG = {{{0.0f, 1.0f, 0}}};

  // The second argument is the address of a UvList, so the source has to outlive the call.
  SetUV(u64(mesh), reinterpret_cast<std::uint64_t>(&source));

  EXPECT_EQ(meshUVs(mesh), (std::vector<Vec2>{{0.1f, 0.1f},
                                              {0.2f, 0.2f},
                                              {0.3f, 0.3f},
                                              {0, 0},  // new corner zero
                                              {0.4f, 0.4f},
                                              {0.5f, 0.5f},
                                              {0.6f, 0.6f},
                                              {0.7f, 0.7f}}));
  // The short entry grows from three to four and the long one shrinks from five to four, while the
  // entry past the last polygon is kept at its size of one.
  EXPECT_EQ(uvSizes(hairStateG.uvListG), (std::vector<int>{4, 4, 1}));

  // An empty source keeps the list, which is written again as it stands.
  hairStateG.uvListG[0][0] = {0.75f, 0.25f, 0};
  const UvList none;
  SetUV(u64(mesh), reinterpret_cast<std::uint64_t>(&none));
  EXPECT_EQ(meshUVs(mesh)[0], (Vec2{0.75f, 0.25f}));

  // The list handed back as its own source is written as it stands too.
  hairStateG.uvListG[1][0] = {0.125f, 0.5f, 0};
  // Source and destination are the same object here, so clearing the destination before copying
  // would lose the UVs.
  SetUV(u64(mesh), reinterpret_cast<std::uint64_t>(&hairStateG.uvListG));
  // Corner 4 is the first corner of the second quad, as the first quad holds corners 0 to 3.
  EXPECT_EQ(meshUVs(mesh)[4], (Vec2{0.125f, 0.5f}));
  EXPECT_EQ(uvSizes(hairStateG.uvListG), (std::vector<int>{4, 4, 1}));
}

TEST_F(SetUv, LeavesTheMeshAloneWithoutListUvLayerOrPolygons) {
  const std::vector<Vec2> preset(4, {0.25f, 0.75f});
  // The preset differs from the 0.5, 0.5 in the list, so a stray write to the layer would show.
  const auto withUVs = [&](Ref<host::Mesh> mesh) {
    addLoopUVs(arena, mesh, preset);
    return mesh;
  };
  const struct {
    const char* what;
    bool withList;
    // A function rather than a mesh, so that each mesh is built inside its own loop turn.
    std::function<Ref<host::Mesh>()> mesh;
  } cases[] = {
      {"empty UV list", false, [&] { return withUVs(makeMesh(arena, gridShape(1, 1))); }},
      {"no UV layer", true, [&] { return makeMesh(arena, gridShape(1, 1)); }},
      {"no polygons", true, [&] { return withUVs(makeSizedMesh(arena, 4, 0, 4, 0, false)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The entry has a single corner on purpose: fitting it to a quad would make it four, so an
    // unchanged size shows that the list was not touched either.
    hairStateG.uvListG = c.withList ? UvList{{{0.5f, 0.5f, 0}}} : UvList{};
    const auto mesh = c.mesh();
    SetUV(u64(mesh), 0);
    EXPECT_EQ(uvSizes(hairStateG.uvListG), c.withList ? std::vector<int>{1} : std::vector<int>{});
    // The case without a UV layer has no UVs to read back.
    if (meshArray(mesh, MeshArray::uvs) != 0) {
      EXPECT_EQ(meshUVs(mesh), preset);
    }
  }
}

// One polygon whose corners leave the loop array makes the mesh one without
// polygons: it is reported and no polygon gets UVs.
TEST_F(SetUv, AMeshWithAPolygonLeavingTheLoopArrayIsReportedAndGetsNone) {
  const auto mesh = makeMesh(arena, gridShape(2, 1));
  addLoopUVs(arena, mesh);
  setFace(mesh, 1, 5, 4);  // 5 + 4 > 8
  const UvCorner corner{1.0f, 1.0f, 0};
  // The list fits two quads exactly, so its size cannot be what holds the UVs back.
  hairStateG.uvListG = {{corner, corner, corner, corner}, {corner, corner, corner, corner}};
  SetUV(u64(mesh), 0);
  // Polygon 0 is valid and still stays at zero, because one bad polygon rules out the whole mesh.
  EXPECT_EQ(meshUVs(mesh), std::vector<Vec2>(8, {0, 0}));
  // An ASSERT, since the next line reads the first box.
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_THAT(cap.boxes()[0].body, testing::HasSubstr("条件 : loopstart + totloop > me->totloop"));
}

// ---- Positions

using VertexPositionWrites = HairTest;

// The number written is the count held between zero and the mesh's four vertices: -1 gives 0, 2
// gives 2 and 10 gives 4.
TEST_F(VertexPositionWrites, BoundedByTheCountAndTheMesh) {
  const struct {
    int count;
    int written;
  } cases[] = {{-1, 0}, {2, 2}, {10, 4}};
  // Five points, one more than the mesh has vertices. A count of 10 would need 30 floats where
  // there are 15, so the mesh's bound also keeps the read inside the array.
  const std::vector<float> positions = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // A new object for each case, so that positions written by an earlier one cannot pass for the
    // result.
    const auto object = makeMeshObject(arena, u8"Strips", gridShape(1, 1));
    EXPECT_EQ(Lf3_oCoSafe(positions.data(), c.count, u64(object)), c.written);
    std::vector<float3> expected = asPoints(std::vector<float>(positions.begin(), positions.begin() + 3 * c.written));
    const auto grid = toPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    // Vertices past the written ones must keep their grid positions: with a count of 2, the last
    // two come from the grid.
    expected.insert(expected.end(), grid.begin() + c.written, grid.end());
    EXPECT_EQ(vertexPositions(meshOf(object)), expected);
  }
}

TEST_F(VertexPositionWrites, GoIntoTheActiveShapeKeyWhenTheMeshHasOne) {
  const auto object = makeMeshObject(arena, u8"Strips", gridShape(1, 1));
  const auto basis = addShapeKey(arena, object, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  // The key added last is the one the write is expected to reach.
  const auto active = addShapeKey(arena, object, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  const std::vector<float> raised = {0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1};

  // No count is passed, so the array must hold three floats for each of the four vertices.
  Lf3_co(raised.data(), u64(object));

  EXPECT_EQ(keyPositions(active), asPoints(raised));
  EXPECT_EQ(keyPositions(basis), toPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
  // The mesh's own coordinates must not follow the active key; they still equal the basis.
  EXPECT_EQ(vertexPositions(meshOf(object)), keyPositions(basis));
}

// ---- Polygon centres

using PolygonCentres = HairTest;

TEST_F(PolygonCentres, PerPolygonInObjectOrWorldSpace) {
  MeshShape shape = gridShape(2, 1);
  shape.faces.push_back({});  // a polygon without corners
  const auto object = makeMeshObject(arena, u8"Strips", shape);
  setWorldMatrix(object, translation({1, 2, 3}));
  constexpr float kUntouched = 42.0f;

  std::vector<float> centres(9, kUntouched);
  // With 0 as the third argument the centres stay in object space, and the polygon without corners
  // leaves its three floats as they were.
  mp_Lf3(u64(object), centres.data(), 0, 0);
  EXPECT_EQ(asPoints(centres),
            (std::vector<float3>{{0.5f, 0.5f, 0}, {1.5f, 0.5f, 0}, {kUntouched, kUntouched, kUntouched}}));
  EXPECT_EQ(cap.takeConsole(), "");
  // The call also leaves the corner lists of the mesh in the shared state, with an empty list for
  // the cornerless polygon.
  EXPECT_EQ(hairStateG.geometryG.polygons, (hair::PolygonLists{{0, 1, 4, 3}, {1, 2, 5, 4}, {}}));

  mp_Lf3(u64(object), centres.data(), 1, 0);
  // World space adds the translation: (0.5, 0.5, 0) becomes (1.5, 2.5, 3). The cornerless polygon
  // is now written too, as the origin moved to (1, 2, 3).
  EXPECT_EQ(asPoints(centres), (std::vector<float3>{{1.5f, 2.5f, 3}, {2.5f, 2.5f, 3}, {1, 2, 3}}));
  EXPECT_EQ(cap.takeConsole(), "★★ Ξ(v,f) :f= 0 \n");
}

// Five corners fan out from corner 0 into 5 - 2 = 3 triangles. The shape key lies at z = 1, so the
// expected means also show that the key's positions are used.
TEST_F(PolygonCentres, FanTrianglesOfAPentagonGiveThreeRecords) {
  const MeshShape pentagon = polygonShape(5);
  const auto object = makeMeshObject(arena, u8"Pentagon", pentagon);
  std::vector<Vec3> lifted = pentagon.positions;
  for (Vec3& p : lifted) p[2] = 1.0f;
  addShapeKey(arena, object, lifted);
  setWorldMatrix(object, translation({1, 0, 0}));
  const float3 shift{1, 0, 0};

  // The fourth record is a sentinel that would reveal a write past the third triangle.
  std::vector<float3> records(4, float3{-1, -1, -1});
  std::vector<std::uint64_t> addresses;
  // These addresses point into the vector, so records must not be resized from here on.
  for (float3& r : records) addresses.push_back(reinterpret_cast<std::uint64_t>(&r));

  mp_Ψ2f(u64(object), 1, addresses.data());
  expectNear(records, {meanOf(lifted, {0, 1, 2}) + shift,
                       meanOf(lifted, {0, 2, 3}) + shift,
                       meanOf(lifted, {0, 3, 4}) + shift,
                       {-1, -1, -1}});

  // With 0 the polygon gives a single mean of its five corners, which overwrites the first record
  // alone.
  mp_Ψ2f(u64(object), 0, addresses.data());
  expectNear({records[0]}, {meanOf(lifted, {0, 1, 2, 3, 4}) + shift});
  expectNear({records[1]}, {meanOf(lifted, {0, 2, 3}) + shift});  // as the fans left it
}

// ---- The other object's address

using OtherObject = HairTest;

TEST_F(OtherObject, FromTheTwoWordsOfOA) {
  const struct {
    const char* what;
    std::vector<std::u8string> properties;
    std::uint64_t address;
    std::string console;
  } cases[] = {
      {"oA", {u8"oS", u8"oA"}, 0x00007FF6'12345678, ""},
      {"only oS", {u8"oS"}, 0, "C__oΔΔ返回物体指针没有idp找\n"},
      {"no properties",
       {},
       0,
       "★★★idp巜s_ ,idp 二二 Ψ0 0  要找的字= oA\n★★★idp巜s_ ,idp 二二 Ψ0 0  要找的字= oS\n"
       "C__oΔΔ返回物体指针没有idp找\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto object = makeMeshObject(arena, u8"Strips", {});
    for (const auto& name : c.properties) {
      const auto prop = IdProps(arena, object).addInt(name, 0);
      const std::uint64_t value = 0x00007FF6'12345678;
      // Copies eight bytes over the integer property, filling its value word and the one after it.
      // The address is too wide for one 32-bit word: the low half is 0x12345678, the high half
      // 0x00007FF6.
      std::memcpy(reinterpret_cast<void*>(prop.fieldAddr(F::IDProperty::data_val)), &value, sizeof value);
    }
    // The property oS holds the same value, yet an object with only oS gives 0: its value is not
    // taken for the address.
    EXPECT_EQ(oΔ另1物体指针(u64(object)), c.address);
    EXPECT_EQ(cap.takeConsole(), c.console);
  }
}

// ---- One hair's length

using HairLength = HairTest;

TEST_F(HairLength, SumsTheSegmentsOfTheWorldPositions) {
  const auto system = makeHairSystem(arena, {{{0, 0, 0}, {0, 0, 1}, {0, 0, 3}}, {{4, 5, 6}}});
  const Ref<host::ParticleData> particles(system.get(F::ParticleSystem::particles));
  std::vector<float> positions(9, -1.0f);

  // The segments measure 1 and 2, so the length is 3; the points are written to the array as well.
  EXPECT_EQ(fΔ1毛累长LIB(u64(particles), positions.data()), 3.0f);
  EXPECT_EQ(positions, (std::vector<float>{0, 0, 0, 0, 0, 1, 0, 0, 3}));
  EXPECT_EQ(cap.takeConsole(), "f长=  1.000000   f累长=  1.000000   \nf长=  2.000000   f累长=  3.000000   \n");

  // A single point has no segment, so the length is 0 and nothing is printed, but its position
  // still replaces the first three floats.
  EXPECT_EQ(fΔ1毛累长LIB(u64(particles.at(1)), positions.data()), 0.0f);
  EXPECT_EQ(std::vector<float>(positions.begin(), positions.begin() + 3), (std::vector<float>{4, 5, 6}));
  EXPECT_EQ(cap.takeConsole(), "");
}

// ---- Material indices

using MaterialIndices = HairTest;

std::vector<int> materials(Ref<host::Mesh> mesh) {
  std::vector<int> out;
  for (int i = 0; i < mesh.get(F::Mesh::totpoly); ++i) {
    out.push_back(faceMaterial(mesh, i));
  }
  return out;
}

TEST_F(MaterialIndices, SetOnTheListedPolygonsOfEachCountedHair) {
  const auto object = makeMeshObject(arena, u8"Strips", gridShape(5, 1));
  const auto mesh = meshOf(object);
  if (host::meshesAsAttributes()) addMaterialIndices(arena, mesh);  // only the host adds it
  // Starting from 1 rather than 0 tells an untouched polygon from one that was set to 0.
  for (int i = 0; i < 5; ++i) setFaceMaterial(mesh, i, 1);
  hairStateG.materialIndexG = {-1, 7, 0x10004, 6};
  hairStateG.hairPolygonsG = {{0}, {1, 2}, {3, 99}, {4}};  // polygon 99 is not in the mesh

  // The count of 3 takes in hairs 0 to 2, so hair 3 with its index 6 is left out and polygon 4
  // keeps its 1.
  Δ创建渐变材质(0, u64(object), 3, 0);

  // Polygon 0 keeps 1 because its hair's index is -1, polygons 1 and 2 get 7, and polygon 3 gets
  // 4, the low 16 bits of 0x10004.
  EXPECT_EQ(materials(mesh), (std::vector<int>{1, 7, 7, 4, 1}));
  // Polygon 99 is skipped without a message box.
  EXPECT_TRUE(cap.boxes().empty());
}

TEST_F(MaterialIndices, EmptyListSaysSoAndChangesNothing) {
  const auto object = makeMeshObject(arena, u8"Strips", gridShape(1, 1));
  // The hair has a polygon, so the missing material index is what stops the call; the test relies
  // on that list being empty at the start.
  hairStateG.hairPolygonsG = {{0}};
  Δ创建渐变材质(0, u64(object), 1, 0);
  EXPECT_EQ(materials(meshOf(object)), std::vector<int>{0});
  EXPECT_EQ(cap.takeConsole(), "!!!毛序i材质ξG.empty  \n");
}

// ---- Missing records and arrays

using StripOutputGuards = HairTest;

TEST_F(StripOutputGuards, MissingRecordsAreReportedAndGiveTheNeutralResult) {
  const auto object = makeMeshObject(arena, u8"Strips", gridShape(1, 1));
  const auto withoutData = makeObject(arena, u8"Empty", Ref<host::Mesh>());
  const auto looseLoops = makeMeshObject(arena, u8"Loose", gridShape(1, 1));
  // Five corners starting at 0, where the single quad has only four loops.
  setFace(meshOf(looseLoops), 0, 0, 5);
  // Filled so that the materials case gets as far as the missing object instead of stopping at an
  // empty index list.
  hairStateG.materialIndexG = {1};
  std::vector<float> floats(12, 0.0f);
  const std::uint64_t noRecords[1] = {0};
  const struct {
    const char* what;
    // Returning double lets counts, lengths and an address share one table; calls without a result
    // use the comma operator to give 0.0.
    std::function<double()> call;
  } cases[] = {
      {"vertex count, no object", [&] { return iVertNum凸(0); }},
      {"polygon count, no mesh", [&] { return iPolyNum凸(u64(withoutData)); }},
      {"positions, no array", [&] { return Lf3_oCoSafe(nullptr, 4, u64(object)); }},
      {"positions, no object", [&] { return Lf3_oCoSafe(floats.data(), 4, 0); }},
      {"centres, no array", [&] { return mp_Lf3(u64(object), nullptr, 1, 0), 0.0; }},
      {"centres, corners beyond the loops", [&] { return mp_Lf3(u64(looseLoops), floats.data(), 1, 1), 0.0; }},
      {"centre records, no array", [&] { return mp_Ψ2f(u64(object), 1, nullptr), 0.0; }},
      {"centre records, no mesh", [&] { return mp_Ψ2f(u64(withoutData), 0, noRecords), 0.0; }},
      {"other object, no object", [&] { return static_cast<double>(oΔ另1物体指针(0)); }},
      {"apply, no mesh", [&] { return Δ应用点线面(0, 0), 0.0; }},
      {"UVs, no mesh", [&] { return SetUV(0, 0), 0.0; }},
      {"hair length, no particle", [&] { return fΔ1毛累长LIB(0, floats.data()); }},
      {"materials, no object", [&] { return Δ创建渐变材质(0, 0, 1, 0), 0.0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so the box counted below belongs to that call alone.
    cap.clear();
    EXPECT_EQ(c.call(), 0.0);
    EXPECT_EQ(cap.boxes().size(), 1u);
  }
  // The cases share this array, so one check after the loop shows that no failing call wrote a
  // nonzero value into it.
  EXPECT_EQ(floats, std::vector<float>(12, 0.0f));
}

}  // namespace
}  // namespace sl::test
