// Edges derived from the built polygons, and the mesh loader.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "hair/boundary/mesh_faces.h"
#include "hair/geometry/built_geometry.h"
#include "support/host_builders.h"
#include "tests/support/capture.h"

namespace sl::hair {
namespace {
using namespace hostbuild;

TEST(DeriveEdges, SharedSidesTakeOneEdgeInEitherDirection) {
  BuiltGeometry g;
  // Two quads sharing the side 1-4 (walked 1->4 in the first, 4->1 in the second).
  g.polygons = {{0, 1, 4, 3}, {1, 2, 5, 4}};
  EXPECT_EQ(deriveEdges(g), 8);
  EXPECT_EQ(g.edges, (EdgePairs{{0, 1}, {1, 4}, {4, 3}, {3, 0}, {1, 2}, {2, 5}, {5, 4}}));
  EXPECT_EQ(g.cornerEdges, (PolygonLists{{0, 1, 2, 3}, {4, 5, 6, 1}}));

  // Deriving again replaces, never appends.
  g.polygons = {{0, 1, 2}};
  EXPECT_EQ(deriveEdges(g), 3);
  EXPECT_EQ(g.edges.size(), 3u);
  EXPECT_EQ(g.cornerEdges.size(), 1u);
}

// Edges numbered with the polygons stand until the polygons change: a mesh
// loaded over a strip build's polygons, or a polygon written, has them
// derived again.
TEST(DeriveEdges, NumberedEdgesStandUntilThePolygonsChange) {
  HostArena arena;
  BuiltGeometry g;
  g.polygons = {{0, 1, 3, 2}};
  g.cornerEdges = {{3, 2, 1, 0}};
  g.edges = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
  markEdgesNumbered(g);
  EXPECT_EQ(deriveEdges(g), 4);
  EXPECT_EQ(g.cornerEdges, (PolygonLists{{3, 2, 1, 0}}));  // taken as numbered

  loadMeshPolygons(g, host::walkableMeshOf(makeMeshObject(arena, u8"Grid", gridShape(2, 1))), false);
  EXPECT_EQ(deriveEdges(g), 8);
  EXPECT_EQ(g.edges.size(), 7u);
  EXPECT_EQ(g.cornerEdges, (PolygonLists{{0, 1, 2, 3}, {4, 5, 6, 1}}));

  g.polygons[1][3] = 3;  // 1, 2, 5, 3: no side shared with the first any more
  deriveEdges(g);
  EXPECT_EQ(g.cornerEdges, (PolygonLists{{0, 1, 2, 3}, {4, 5, 6, 7}}));
}

TEST(DeriveEdges, NoPolygonsPrintsAndEmpties) {
  test::Capture cap;
  BuiltGeometry g;
  g.edges = {{0, 1}};
  EXPECT_EQ(deriveEdges(g), 0);
  EXPECT_TRUE(g.edges.empty());
  EXPECT_EQ(cap.takeConsole(), "★★Resize V iSize ＜ 1, iSize=0");
}

TEST(LoadMeshPolygons, PolygonsAndFanTriangles) {
  HostArena arena;
  const auto pentagon = makeMeshObject(arena, u8"Pentagon", polygonShape(5));
  BuiltGeometry g;
  g.polygons = {{7, 7, 7}, {8, 8, 8}};  // left by an earlier build
  loadMeshPolygons(g, host::walkableMeshOf(pentagon), true);
  EXPECT_EQ(g.polygons, (PolygonLists{{0, 1, 2, 3, 4}}));
  using Tri = std::array<std::uint32_t, 3>;
  EXPECT_EQ(g.fanTriangles, (std::vector<Tri>{{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}));

  const auto grid = makeMeshObject(arena, u8"Grid", gridShape(2, 1));
  loadMeshPolygons(g, host::walkableMeshOf(grid), false);
  EXPECT_EQ(g.polygons, (PolygonLists{{0, 1, 4, 3}, {1, 2, 5, 4}}));
  EXPECT_EQ(g.fanTriangles.size(), 3u);  // untouched without the triangles flag
  EXPECT_EQ(deriveEdges(g), 8);
  EXPECT_EQ(g.edges.size(), 7u);
}

TEST(LoadMeshPolygons, MeshWithoutPolygonsLeavesTheBuffersEmpty) {
  test::Capture cap;
  HostArena arena;
  const auto points = makeMeshObject(arena, u8"Points", MeshShape{{{0, 0, 0}, {1, 0, 0}}, {}});
  BuiltGeometry g;
  g.polygons = {{0, 1, 2}};
  loadMeshPolygons(g, host::walkableMeshOf(points), true);
  EXPECT_TRUE(g.polygons.empty());
  EXPECT_TRUE(g.fanTriangles.empty());
  EXPECT_EQ(cap.takeConsole(), "★★Resize  无 VV iSize ＜ 1, iSize=0★★Resize  无 VV iSize ＜ 1, iSize=0");
}

}  // namespace
}  // namespace sl::hair
