// UVs loaded back from a mesh, fan-triangle centres and normals through the
// hair core's buffers, the built geometry poured again, and the working
// buffers given back.
#include <array>

#include "hair/geometry/built_geometry.h"
#include "tests/mesh/mesh_fixture.h"

namespace sl::test {
namespace {
using hair::hairStateG;
using mesh::meshQueryStateG;

using UvEntries = std::vector<std::vector<std::array<float, 2>>>;

UvEntries entriesOf(const hair::UvList& list) {
  UvEntries out;
  for (const auto& entry : list) {
    out.emplace_back();
    for (const hair::UvCorner& c : entry) out.back().push_back({c.u, c.v});
  }
  return out;
}

std::vector<std::vector<std::uint32_t>> listsOf(const hair::ListTable<std::uint32_t>& table) {
  std::vector<std::vector<std::uint32_t>> out;
  for (const auto& list : table) out.emplace_back(list.begin(), list.end());
  return out;
}

using GetUv = MeshQueryTest;

TEST_F(GetUv, FanTrianglesOfAQuadTakeCornersZeroAndEachFollowingPair) {
  const auto mesh = makeMesh(arena, gridShape(1, 1));
  addLoopUVs(arena, mesh, {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}});
  meshQueryStateG.cornerIndices = {{7, 8}};
  GetUV(mesh.addr(), 1);
  EXPECT_EQ(entriesOf(hairStateG.uvListG), (UvEntries{{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}}));
  EXPECT_EQ(listsOf(meshQueryStateG.cornerIndices), (std::vector<std::vector<std::uint32_t>>{{7, 8}}));
}

TEST_F(GetUv, PolygonsTakeTheirCornersAndRunningCornerNumbers) {
  const auto mesh = makeMesh(arena, MeshShape{gridShape(2, 1).positions, {{0, 1, 4, 3}, {1, 2, 5}}});
  addLoopUVs(arena, mesh, {{0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.3f}, {0.4f, 0.4f}, {0.5f, 0.5f}, {0.6f, 0.6f},
                           {0.7f, 0.7f}});
  GetUV(mesh.addr(), 0);
  EXPECT_EQ(entriesOf(hairStateG.uvListG),
            (UvEntries{{{0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.3f}, {0.4f, 0.4f}}, {{0.5f, 0.5f}, {0.6f, 0.6f}, {0.7f, 0.7f}}}));
  EXPECT_EQ(listsOf(meshQueryStateG.cornerIndices), (std::vector<std::vector<std::uint32_t>>{{0, 1, 2, 3}, {4, 5, 6}}));
}

TEST_F(GetUv, AMeshWithoutAUvLayerEmptiesBothLists) {
  const auto mesh = makeMesh(arena, gridShape(1, 1));
  hairStateG.uvListG = {{{0.5f, 0.5f, 0}}};
  meshQueryStateG.cornerIndices = {{0}};
  for (const int fan : {0, 1}) {
    GetUV(mesh.addr(), fan);
    EXPECT_TRUE(hairStateG.uvListG.empty());
    EXPECT_TRUE(meshQueryStateG.cornerIndices.empty());
  }
  EXPECT_TRUE(cap.boxes().empty());
}

TEST_F(GetUv, AMeshWithoutPolygonsPrintsOneLineForEachList) {
  const auto mesh = makeSizedMesh(arena, 3, 0, 0, 0, false);
  setMeshArray(arena, mesh, MeshArray::uvs, reinterpret_cast<addr_t>(arena.makeValues<float>(3)));
  GetUV(mesh.addr(), 0);
  EXPECT_EQ(cap.takeConsole(), "★★Resize  无 VV iSize ＜ 1, iSize=0★★Resize  无 VV iSize ＜ 1, iSize=0");
  GetUV(mesh.addr(), 1);
  EXPECT_EQ(cap.takeConsole(), "★★Resize  无 VV iSize ＜ 1, iSize=0");
  EXPECT_TRUE(hairStateG.uvListG.empty());
}

// ---- Fan-triangle centres and normals

// Centre and normal of every fan triangle of the shape's faces, as the
// caller's arrays receive them, offset added to the centres.
struct FanFaces {
  std::vector<float> centres;
  std::vector<float> normals;
};

FanFaces expectedFanFaces(const MeshShape& shape, const Vec3& offset, const Vec3& normal) {
  FanFaces out;
  for (const auto& face : shape.faces) {
    for (std::size_t j = 2; j < face.size(); ++j) {
      for (std::size_t a = 0; a < 3; ++a) {
        const float sum = shape.positions[face[0]][a] + shape.positions[face[j - 1]][a] + shape.positions[face[j]][a];
        out.centres.push_back(sum / 3.0f + offset[a]);
        out.normals.push_back(normal[a]);
      }
    }
  }
  return out;
}

class FanFaceCollection : public MeshQueryTest {
 protected:
  // Collects into arrays sized for `entries` fan triangles and one more,
  // which must stay as it was.
  FanFaces collect(Ref<host::Object> object, bool store, bool world, std::size_t entries) {
    FanFaces out{std::vector<float>(3 * (entries + 1), -7.0f), std::vector<float>(3 * (entries + 1), -7.0f)};
    ΔΔΔ收集面丅丄(object.addr(), store ? 1 : 0, world ? 1 : 0, 0, out.centres.data(), out.normals.data());
    for (auto* v : {&out.centres, &out.normals}) {
      EXPECT_THAT(std::vector<float>(v->end() - 3, v->end()), testing::Each(-7.0f));
      v->resize(3 * entries);
    }
    return out;
  }

  static void expectNear(const FanFaces& actual, const FanFaces& expected) {
    EXPECT_THAT(actual.centres, testing::Pointwise(testing::FloatNear(1e-6f), expected.centres));
    EXPECT_THAT(actual.normals, testing::Pointwise(testing::FloatNear(1e-6f), expected.normals));
  }

  const MeshShape grid = gridShape(2, 1);
  const Vec3 up{0.0f, 0.0f, 1.0f};
};

TEST_F(FanFaceCollection, StoredInObjectAndWorldSpace) {
  const auto object = makeMeshObject(arena, u8"Grid", grid);
  setWorldMatrix(object, translation({0.0f, 0.0f, 5.0f}));
  expectNear(collect(object, true, false, 4), expectedFanFaces(grid, {0, 0, 0}, up));
  expectNear(collect(object, true, true, 4), expectedFanFaces(grid, {0, 0, 5}, up));
  EXPECT_TRUE(cap.boxes().empty());
}

// Another mesh's load leaves as many polygons as this mesh has, and fan
// triangles: the collection still reloads from this mesh.
TEST_F(FanFaceCollection, ReloadsWhenTheBuffersHoldAnotherMeshOfTheSameCount) {
  const auto object = makeMeshObject(arena, u8"Grid", grid);
  collect(object, true, false, 4);
  const auto other = makeMeshObject(arena, u8"Pair", MeshShape{{{0, 0, 9}, {1, 0, 9}, {0, 1, 9}, {1, 1, 9}},
                                                               {{0, 1, 2}, {1, 3, 2}}});
  std::vector<float> centres(3 * 2);
  mp_Lf3(other.addr(), centres.data(), 0, 1);
  ASSERT_EQ(hairStateG.geometryG.polygons.size(), 2u);
  ASSERT_FALSE(hairStateG.geometryG.fanTriangles.empty());

  expectNear(collect(object, true, false, 4), expectedFanFaces(grid, {0, 0, 0}, up));
}

// Stored once, read later: without the store flag any mesh gets the kept
// tables, at most as many entries as it has fan triangles.
TEST_F(FanFaceCollection, WithoutStoringGivesTheKeptTables) {
  const auto object = makeMeshObject(arena, u8"Grid", grid);
  // Nothing is kept before the first stored collection.
  EXPECT_THAT(collect(object, false, false, 4).centres, testing::Each(-7.0f));

  collect(object, true, false, 4);
  const FanFaces kept = expectedFanFaces(grid, {0, 0, 0}, up);
  setWorldMatrix(object, translation({0.0f, 0.0f, 5.0f}));
  expectNear(collect(object, false, true, 4), kept);
  EXPECT_EQ(hairStateG.scalpFacesG.centres.size(), 2u);
  EXPECT_FLOAT_EQ(hairStateG.scalpFacesG.centres[0].z, 5.0f);

  struct Case {
    const char* name;
    MeshShape shape;
    std::size_t entries;  // the mesh's fan triangles
  };
  const Case cases[] = {{"fewer fan triangles", gridShape(1, 1), 2}, {"more fan triangles", gridShape(3, 1), 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto other = makeMeshObject(arena, u8"Other", c.shape);
    const FanFaces out = collect(other, false, false, 2 * (c.shape.faces.size()));
    const std::size_t n = 3 * c.entries;
    EXPECT_THAT(std::vector<float>(out.centres.begin(), out.centres.begin() + static_cast<std::ptrdiff_t>(n)),
                testing::Pointwise(testing::FloatNear(1e-6f),
                                   std::vector<float>(kept.centres.begin(), kept.centres.begin() + static_cast<std::ptrdiff_t>(n))));
    EXPECT_THAT(std::vector<float>(out.normals.begin(), out.normals.begin() + static_cast<std::ptrdiff_t>(n)),
                testing::Pointwise(testing::FloatNear(1e-6f),
                                   std::vector<float>(kept.normals.begin(), kept.normals.begin() + static_cast<std::ptrdiff_t>(n))));
    EXPECT_THAT(std::vector<float>(out.centres.begin() + static_cast<std::ptrdiff_t>(n), out.centres.end()),
                testing::Each(-7.0f));
  }
  EXPECT_EQ(cap.takeConsole(), "");
}

TEST_F(FanFaceCollection, ADamagedMeshIsReportedAndNothingWritten) {
  const auto object = makeMeshObject(arena, u8"Grid", grid);
  setFace(meshOf(object), 0, faceStart(meshOf(object), 0), 40);
  EXPECT_THAT(collect(object, true, false, 4).centres, testing::Each(-7.0f));
  EXPECT_EQ(takeBoxes(), 1u);
}

// ---- The built geometry poured again

using RewriteBuiltGeometry = MeshQueryTest;

void fillBuiltGeometry(const MeshShape& shape) {
  hair::BuiltGeometry& g = hairStateG.geometryG;
  for (const Vec3& p : shape.positions) g.vertices.push_back({p[0], p[1], p[2]});
  for (const auto& face : shape.faces) g.polygons.append(face);
}

TEST_F(RewriteBuiltGeometry, DerivesEdgesAndSelectsEveryPolygonKeepingItsOtherBits) {
  const MeshShape grid = gridShape(2, 1);
  fillBuiltGeometry(grid);
  for (const int derive : {1, 0}) {
    SCOPED_TRACE(derive);
    const auto mesh = makeSizedMesh(arena, 6, 7, 8, 2, false);
    // Up to 3.4 a polygon record carries the selection among its flags;
    // later builds keep only the attribute.
    const Ref<host::MPoly> polys(F::MPoly::flag.present() ? meshArray(mesh, MeshArray::polygons) : 0);
    if (polys) polys.at(1).set(F::MPoly::flag, char{0x02});
    const auto* selection = reinterpret_cast<const std::uint8_t*>(addPolygonSelection(arena, mesh));
    ASSERT_EQ(selection != nullptr, F::Mesh::pdata.present());
    // The edges number the polygons on the second pass already.
    重属性网(mesh.addr(), derive, 0, 0, 1);
    if (polys) {
      EXPECT_EQ(polys.at(0).get(F::MPoly::flag), 0x01);
      EXPECT_EQ(polys.at(1).get(F::MPoly::flag), 0x03);
    }
    if (selection != nullptr) {
      EXPECT_THAT(std::vector<std::uint8_t>(selection, selection + 2), testing::Each(1));
    }
    // The second quad's third side, (5, 4), is the last new edge.
    EXPECT_EQ(edgeVertices(mesh, 6), (std::array<std::uint32_t, 2>{5, 4}));
    EXPECT_FLOAT_EQ(vertexPosition(mesh, 5)[0], 2.0f);
  }
  EXPECT_TRUE(cap.boxes().empty());
}

// Only the host can add the attribute; without it the line says so.
TEST_F(RewriteBuiltGeometry, ABlender34MeshWithoutASelectionAttributeIsNamed) {
  fillBuiltGeometry(gridShape(2, 1));
  const auto mesh = makeSizedMesh(arena, 6, 7, 8, 2, false);
  重属性网(mesh.addr(), 1, 0, 0, 1);
  if (F::MPoly::flag.present()) {
    EXPECT_EQ(Ref<host::MPoly>(meshArray(mesh, MeshArray::polygons)).get(F::MPoly::flag), 0x01);
  }
  EXPECT_EQ(cap.takeConsole(), F::Mesh::pdata.present() ? "★★ .select_poly 二二 Ψ0\n" : "");
}

TEST_F(RewriteBuiltGeometry, AMeshNotSizedToTheBuffersIsReportedAndNothingSelected) {
  fillBuiltGeometry(gridShape(2, 1));
  const auto mesh = makeSizedMesh(arena, 6, 7, 8, 3, false);
  const auto* selection = reinterpret_cast<const std::uint8_t*>(addPolygonSelection(arena, mesh));
  重属性网(mesh.addr(), 1, 0, 0, 1);
  if (F::MPoly::flag.present()) {
    EXPECT_EQ(Ref<host::MPoly>(meshArray(mesh, MeshArray::polygons)).get(F::MPoly::flag), 0);
  }
  if (selection != nullptr) {
    EXPECT_THAT(std::vector<std::uint8_t>(selection, selection + 3), testing::Each(0));
  }
  EXPECT_EQ(takeBoxes(), 1u);
}

// ---- Working buffers given back

TEST_F(MeshQueryTest, ReleaseGivesBackTheStorageOfEveryWorkingBuffer) {
  const auto object = makeMeshObject(arena, u8"Grid", gridShape(2, 1));
  const auto mesh = meshOf(object);
  addLoopUVs(arena, mesh);
  GetUV(mesh.addr(), 0);
  std::vector<float> out(3 * 4);
  ΔΔΔ收集面丅丄(object.addr(), 1, 1, 0, out.data(), out.data());
  fillBuiltGeometry(gridShape(2, 1));
  hair::deriveEdges(hairStateG.geometryG);
  hairStateG.vertexWeightsG.assign(6, 1.0f);

  凵meshG凸();
  const hair::HairState& s = hairStateG;
  EXPECT_EQ(s.geometryG.vertices.capacity(), 0u);
  EXPECT_EQ(s.geometryG.fanTriangles.capacity(), 0u);
  EXPECT_EQ(s.geometryG.edges.capacity(), 0u);
  EXPECT_TRUE(s.geometryG.polygons.empty());
  EXPECT_TRUE(s.geometryG.cornerEdges.empty());
  EXPECT_TRUE(s.uvListG.empty());
  EXPECT_EQ(s.scalpFacesG.centres.capacity(), 0u);
  EXPECT_EQ(s.scalpFacesG.normals.capacity(), 0u);
  EXPECT_TRUE(s.scalpFacesG.rings.empty());
  EXPECT_EQ(s.scalpFacesG.vertexFaces.capacity(), 0u);
  EXPECT_TRUE(s.scalpFacesG.points.empty());
  EXPECT_EQ(s.vertexWeightsG.capacity(), 0u);
  EXPECT_TRUE(meshQueryStateG.cornerIndices.empty());
  EXPECT_EQ(meshQueryStateG.storedFaces.centres.capacity(), 0u);
  EXPECT_EQ(meshQueryStateG.storedFaces.normals.capacity(), 0u);

  // Nothing kept is given out afterwards.
  std::vector<float> after(3 * 4, -7.0f);
  ΔΔΔ收集面丅丄(object.addr(), 0, 1, 0, after.data(), after.data());
  EXPECT_THAT(after, testing::Each(-7.0f));
}

}  // namespace
}  // namespace sl::test
