// Counts, vertex positions, the object matrix and merge counts of mesh
// objects, and what the queries do with objects whose meshes are damaged.
#include <array>
#include <functional>
#include <limits>
#include <vector>

#include "tests/mesh/mesh_fixture.h"

namespace sl::test {
namespace {

using MeshCounts = MeshQueryTest;

// Polygons whose corners run past the mesh's loops, each keeping its corner
// count (where faces are offsets, moving one moves its neighbour's end).
void damagePolygons(Ref<host::Mesh> mesh) {
  const std::int32_t faces = mesh.get(F::Mesh::totpoly);
  std::vector<std::pair<std::int32_t, std::int32_t>> kept;
  for (std::int32_t f = 0; f < faces; ++f) kept.emplace_back(faceStart(mesh, f), faceSize(mesh, f));
  for (std::int32_t f = 0; f < faces; ++f) {
    const auto [start, size] = kept[static_cast<std::size_t>(f)];
    setFace(mesh, f, 1000 + start, size);
  }
}

TEST_F(MeshCounts, PolygonsAndFanTriangles) {
  struct Case {
    const char* name;
    MeshShape shape;
    int polygons;
    int triangles;
  };
  const Case cases[] = {{"cube", cubeShape(), 6, 12}, {"pentagon", polygonShape(5), 1, 3}, {"fan", fanShape(4), 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto object = makeMeshObject(arena, u8"M", c.shape);
    EXPECT_EQ(i面数(object.addr()), c.polygons);
    EXPECT_EQ(i三角面数(object.addr()), c.triangles);
  }
  EXPECT_TRUE(cap.boxes().empty());
}

TEST_F(MeshCounts, ObjectsWithoutAMesh) {
  const auto curve = makeObject(arena, u8"Curve", makeDataBlock<host::Curve>(arena, u8"Curve"));
  EXPECT_EQ(i面数(curve.addr()), -1);
  EXPECT_EQ(takeBoxes(), 0u);
}

// Each export checks the arrays it reads, and only those: a fault elsewhere
// in the mesh leaves its answer as for a whole cube (6 polygons, 12 fan
// triangles, 8 positions, 6 UV entries).
TEST_F(MeshCounts, EachExportChecksOnlyTheArraysItReads) {
  struct Case {
    const char* name;
    std::function<void(HostArena&, Ref<host::Mesh>)> damage;
    int triangles;
    bool positions, uvs;
    std::size_t boxes;
  };
  const auto drop = [](MeshArray array) {
    return [=](HostArena& a, Ref<host::Mesh> m) { setMeshArray(a, m, array, 0); };
  };
  const Case cases[] = {
      {"whole", [](HostArena&, Ref<host::Mesh>) {}, 12, true, true, 0},
      {"a corner past the vertices",
       [](HostArena&, Ref<host::Mesh> m) { setCornerVertex(m, 5, 8); },
       12, true, true, 0},
      {"corners past the loops", [](HostArena&, Ref<host::Mesh> m) { damagePolygons(m); }, 12, true, false, 1},
      {"no vertex array", drop(MeshArray::vertices), 12, false, true, 1},
      {"no polygon array", drop(MeshArray::polygons), 0, true, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto object = makeMeshObject(arena, u8"Cube", cubeShape());
    const Ref<host::Mesh> mesh = meshOf(object);
    addLoopUVs(arena, mesh, std::vector<Vec2>(24, Vec2{0.5f, 0.25f}));
    c.damage(arena, mesh);
    EXPECT_EQ(i面数(object.addr()), 6);
    EXPECT_EQ(i三角面数(object.addr()), c.triangles);
    std::vector<float> out(3 * 8, -7.0f);
    mv_Lf3(object.addr(), 0, out.data());
    EXPECT_EQ(out[3 * 7], c.positions ? 1.0f : -7.0f);
    EXPECT_EQ(out[3 * 7 + 2], c.positions ? 1.0f : -7.0f);
    hair::hairStateG.uvListG.clear();
    GetUV(mesh.addr(), 0);
    EXPECT_EQ(hair::hairStateG.uvListG.size(), c.uvs ? 6u : 0u);
    EXPECT_EQ(takeBoxes(), c.boxes);
  }
}

using VertexPositionsOut = MeshQueryTest;

TEST_F(VertexPositionsOut, ActiveShapeKeyBlockInObjectAndWorldSpace) {
  const MeshShape grid = gridShape(1, 1);
  const auto object = makeMeshObject(arena, u8"Keyed", grid);
  std::vector<Vec3> raised = grid.positions;
  for (Vec3& p : raised) p[2] = 2.0f;
  addShapeKey(arena, object, grid.positions);
  addShapeKey(arena, object, raised);
  ASSERT_EQ(object.get(F::Object::shapenr), 2);
  setWorldMatrix(object, translation({1.0f, 0.0f, 0.0f}));

  for (const bool world : {false, true}) {
    SCOPED_TRACE(world);
    // One vertex more than the mesh has: it stays as it was.
    std::vector<float> out(3 * 5, -7.0f);
    mv_Lf3(object.addr(), world ? 1 : 0, out.data());
    for (std::size_t v = 0; v < 4; ++v) {
      EXPECT_FLOAT_EQ(out[3 * v], grid.positions[v][0] + (world ? 1.0f : 0.0f));
      EXPECT_FLOAT_EQ(out[3 * v + 1], grid.positions[v][1]);
      EXPECT_FLOAT_EQ(out[3 * v + 2], 2.0f);
    }
    EXPECT_THAT(std::vector<float>(out.end() - 3, out.end()), testing::Each(-7.0f));
  }
}

TEST_F(VertexPositionsOut, ObjectMatrixFromACell) {
  const auto object = makeMeshObject(arena, u8"Moved", cubeShape());
  const Mat4 obmat{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};
  setWorldMatrix(object, obmat);
  const std::uint64_t cell = object.addr();
  std::array<float, 16> out{};
  o_f16(&cell, out.data());
  EXPECT_EQ(out, obmat);

  const std::uint64_t empty = 0;
  out.fill(-7.0f);
  o_f16(&empty, out.data());
  o_f16(nullptr, out.data());
  EXPECT_THAT(out, testing::Each(-7.0f));
  EXPECT_EQ(takeBoxes(), 2u);
}

using MergeCounts = MeshQueryTest;

TEST_F(MergeCounts, ElementsThatFurtherCopiesAdd) {
  struct Case {
    std::int32_t copies;
    std::array<std::int32_t, 4> added;  // vertices, edges, loops, polygons
  };
  const Case cases[] = {{1, {0, 0, 0, 0}}, {3, {16, 24, 48, 12}}, {0, {0, 0, 0, 0}}, {-4, {0, 0, 0, 0}}};
  const auto cube = makeMeshObject(arena, u8"Cube", cubeShape());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copies);
    std::array<std::int32_t, 4> out{-7, -7, -7, -7};
    Δ合并物体增加点数(cube.addr(), c.copies, &out[0], &out[1], &out[2], &out[3]);
    EXPECT_EQ(out, c.added);
  }
  EXPECT_TRUE(cap.boxes().empty());
}

TEST_F(MergeCounts, CountsBeyond32BitsAreReportedAndNotWritten) {
  const auto cube = makeMeshObject(arena, u8"Cube", cubeShape());
  std::array<std::int32_t, 4> out{-7, -7, -7, -7};
  Δ合并物体增加点数(cube.addr(), std::numeric_limits<std::int32_t>::max(), &out[0], &out[1], &out[2], &out[3]);
  EXPECT_THAT(out, testing::Each(-7));
  EXPECT_EQ(takeBoxes(), 1u);
}

TEST_F(MeshQueryTest, NullArgumentsAreReportedWithTheNeutralResult) {
  const auto cube = makeMeshObject(arena, u8"Cube", cubeShape());
  float out[16] = {};
  std::int32_t n = 0;
  EXPECT_EQ(i面数(0), -1);
  EXPECT_EQ(i三角面数(0), 0);
  mv_Lf3(0, 1, out);
  mv_Lf3(cube.addr(), 1, nullptr);
  o_f16(nullptr, nullptr);
  Δ合并物体增加点数(0, 2, &n, &n, &n, &n);
  Δ合并物体增加点数(cube.addr(), 2, &n, nullptr, &n, &n);
  GetUV(0, 1);
  ΔΔΔ收集面丅丄(0, 1, 1, 0, out, out);
  ΔΔΔ收集面丅丄(cube.addr(), 1, 1, 0, nullptr, out);
  重属性网(0, 1, 0, 0, 1);
  EXPECT_EQ(takeBoxes(), 11u);
  凵meshG凸();
  EXPECT_EQ(takeBoxes(), 0u);
}

}  // namespace
}  // namespace sl::test
