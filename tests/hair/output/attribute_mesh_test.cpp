// Meshes of Blender 4.5 and 5.0, which keep their elements as named
// attributes: the view reads them, the one check names their damage, the
// writer pours strips into them, and the UVs, materials and the world matrix
// go where those builds keep them.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "hair/output/mesh_writer.h"
#include "hair/output/strip_output.h"
#include "host/mesh_view.h"
#include "host/object_matrix.h"
#include "support/host_build_scope.h"
#include "support/host_builders.h"
#include "tests/support/capture.h"

namespace sl::test {
namespace {
using namespace hostbuild;
using host::HostBuild;
using host::Ref;
namespace F = host::fields;

// Each test walks this list and opens a HostBuildScope for the build before it makes an arena or a
// mesh, so the records are laid out for the build under test and nothing carries over between
// builds.
constexpr HostBuild kAttributeBuilds[] = {HostBuild::blender42, HostBuild::blender45, HostBuild::blender50};

// Two unit quads side by side, sharing the side 1-4.
const std::vector<float3> kVertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
// Corners per polygon, in walking order. The second quad walks the shared side as 4->1, against
// the first one's 1->4.
const hair::PolygonLists kPolygons = {{0, 1, 4, 3}, {1, 2, 5, 4}};
// Numbered in the order the sides are first walked, so the second quad adds three edges, 4 to 6,
// and reuses edge 1 for its last side.
const hair::EdgePairs kEdges = {{0, 1}, {1, 4}, {4, 3}, {3, 0}, {1, 2}, {2, 5}, {5, 4}};
// Entry c of a polygon is the edge from its corner c to the next corner, wrapping at the end: the
// last corner of the second quad is vertex 4, its side runs 4->1, and that is edge 1.
const hair::PolygonLists kCornerEdges = {{0, 1, 2, 3}, {4, 5, 6, 1}};

// The shape names positions and faces but no edges. The view test still expects seven edges in the
// order of kEdges, so it relies on makeMesh to supply them.
MeshShape twoQuads() {
  MeshShape shape;
  for (const float3& v : kVertices) shape.positions.push_back({v.x, v.y, v.z});
  shape.faces = {{0, 1, 4, 3}, {1, 2, 5, 4}};
  return shape;
}

TEST(AttributeMesh, TheViewReadsTheNamedAttributes) {
  for (const HostBuild build : kAttributeBuilds) {
    SCOPED_TRACE(host::hostBuildName(build));
    HostBuildScope scope(build);
    HostArena arena;
    const Ref<host::Mesh> mesh = makeMesh(arena, twoQuads());
    const host::CheckedMesh checked = host::checkMesh(mesh, host::MeshWalk::facesAndEdges);
    ASSERT_EQ(checked.fault, nullptr);
    const host::MeshView& v = checked.view;
    // Read in the order vertices, edges, polygons, corners: two quads have 2 * 4 = 8 corners but 7
    // edges, because one side is shared.
    EXPECT_EQ((std::array<std::int32_t, 4>{v.totvert, v.totedge, v.totpoly, v.totloop}), (std::array<std::int32_t, 4>{6, 7, 2, 8}));
    EXPECT_FALSE(v.verts || v.polys || v.loops || v.edges) << "no element records from 4.0 on";
    EXPECT_EQ(host::vertexCo(v, 5)[0], 2.0f);
    EXPECT_EQ(host::vertexCo(v, 5)[1], 1.0f);
    // Size is not stored per face: it is the distance between neighbouring offsets. With {0, 4,
    // 8}, face 1 starts at 4 and has 8 - 4 = 4 corners.
    EXPECT_EQ((std::array<std::int32_t, 2>{host::faceStart(v, 1), host::faceSize(v, 1)}), (std::array<std::int32_t, 2>{4, 4}));
    std::vector<std::uint32_t> corners;
    for (int l = 0; l < v.totloop; ++l) corners.push_back(host::cornerVert(v, l));
    EXPECT_EQ(corners, (std::vector<std::uint32_t>{0, 1, 4, 3, 1, 2, 5, 4}));
    // Edge 1 is the shared side, and its ends come back in the direction the first quad walks it,
    // 1 then 4.
    EXPECT_EQ((std::array<std::uint32_t, 2>{host::edgeVert(v, 1, 0), host::edgeVert(v, 1, 1)}), (std::array<std::uint32_t, 2>{1, 4}));
  }
}

// One way to break a good mesh, with the fault text checkMesh must return for it. The walk also
// decides which count must drop to zero: polygons for a faces walk, edges for facesAndEdges.
struct Damage {
  const char* name;
  std::function<void(host::MeshAttributes&)> apply;
  const char* fault;
  host::MeshWalk walk;
};

TEST(AttributeMesh, DamageIsNamedAndTheReaderKeepsWhatItCanWalk) {
  // The sound offsets are {0, 4, 8}. A last offset of 9 gives face 1 five corners, one past the 8
  // there are. An offset 1 of -1 gives face 0 the size -1 - 0 = -1, and that is reported before
  // the negative start it also gives face 1. Corner value 6 is the first index past six vertices,
  // and edgeVerts[5] is the second end of edge 2.
  const Damage cases[] = {
      {"no positions", [](host::MeshAttributes& a) { a.positions = nullptr; }, "me->mvert 二二 Ψ0", host::MeshWalk::faces},
      {"no face offsets", [](host::MeshAttributes& a) { a.faceOffsets = nullptr; }, "me->mpoly 二二 Ψ0",
       host::MeshWalk::faces},
      {"a face past the corners", [](host::MeshAttributes& a) { a.faceOffsets[2] = 9; },
       "loopstart + totloop > me->totloop", host::MeshWalk::faces},
      {"a face before the first corner", [](host::MeshAttributes& a) { a.faceOffsets[0] = -1; }, "mp->loopstart ＜ 0",
       host::MeshWalk::faces},
      {"offsets that run backwards", [](host::MeshAttributes& a) { a.faceOffsets[1] = -1; }, "mp->totloop ＜ 0",
       host::MeshWalk::faces},
      {"a corner past the vertices", [](host::MeshAttributes& a) { a.cornerVerts[3] = 6; }, "ml->v >= me->totvert",
       host::MeshWalk::faces},
      {"an edge past the vertices", [](host::MeshAttributes& a) { a.edgeVerts[5] = 60; }, "ed->v >= me->totvert",
       host::MeshWalk::facesAndEdges},
  };
  for (const HostBuild build : kAttributeBuilds) {
    HostBuildScope scope(build);
    for (const Damage& c : cases) {
      SCOPED_TRACE(std::string(host::hostBuildName(build)) + ": " + c.name);
      // A new arena and mesh per case, since several cases write into the arrays themselves and
      // the damage would otherwise reach the next case.
      HostArena arena;
      // The view is taken while the mesh is sound and damaged afterwards, so checkMesh is handed
      // the view rather than the mesh. Clearing a pointer here changes this copy of the view and
      // not the mesh.
      host::MeshView view = host::meshArrays(makeMesh(arena, twoQuads()));
      c.apply(view.attributes);
      const host::CheckedMesh checked = host::checkMesh(view, c.walk);
      EXPECT_STREQ(checked.fault, c.fault);
      const bool verticesKept = view.attributes.positions != nullptr;
      // Damage to faces, corners or edges leaves the vertices usable, so all six stay; they go
      // only when the positions themselves are gone.
      EXPECT_EQ(checked.view.totvert, verticesKept ? 6 : 0);
      const std::int32_t kept = c.walk == host::MeshWalk::faces ? checked.view.totpoly : checked.view.totedge;
      EXPECT_EQ(kept, 0) << "the elements at fault are dropped";
    }
  }
}

TEST(AttributeMesh, TheWriterPoursStripsIntoTheNamedAttributes) {
  for (const HostBuild build : kAttributeBuilds) {
    SCOPED_TRACE(host::hostBuildName(build));
    HostBuildScope scope(build);
    HostArena arena;
    // Sizes are vertices, edges, corners and polygons, and must equal those of the buffers poured
    // in below, as the writer refuses a mesh whose counts differ.
    const Ref<host::Mesh> mesh = makeSizedMesh(arena, 6, 7, 8, 2, true);
    std::int32_t* materials = addMaterialIndices(arena, mesh);
    const std::vector<int> materialIndices = {3, 1};
    ASSERT_TRUE(hair::writeMesh(mesh, {.vertices = kVertices,
                                       .polygons = kPolygons,
                                       .cornerEdges = &kCornerEdges,
                                       .edges = &kEdges,
                                       .materialIndices = &materialIndices}));
    const host::MeshView v = host::meshArrays(mesh);
    ASSERT_EQ(host::checkMesh(v, host::MeshWalk::facesAndEdges).fault, nullptr);
    EXPECT_EQ(std::vector<float>(v.attributes.positions, v.attributes.positions + 18),
              (std::vector<float>{0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0}));
    EXPECT_EQ(std::vector<std::int32_t>(v.attributes.edgeVerts, v.attributes.edgeVerts + 14),
              (std::vector<std::int32_t>{0, 1, 1, 4, 4, 3, 3, 0, 1, 2, 2, 5, 5, 4}));
    // Two faces need three offsets: the last one closes the final face and equals the corner
    // count, 8.
    EXPECT_EQ(std::vector<std::int32_t>(v.attributes.faceOffsets, v.attributes.faceOffsets + 3),
              (std::vector<std::int32_t>{0, 4, 8}));
    EXPECT_EQ(std::vector<std::int32_t>(v.attributes.cornerVerts, v.attributes.cornerVerts + 8),
              (std::vector<std::int32_t>{0, 1, 4, 3, 1, 2, 5, 4}));
    EXPECT_EQ(std::vector<std::int32_t>(v.attributes.cornerEdges, v.attributes.cornerEdges + 8),
              (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 1}));
    EXPECT_EQ(std::vector<std::int32_t>(materials, materials + 2), (std::vector<std::int32_t>{3, 1}));

    // The UVs go in by a separate setUV call, since the write above was given no UV source. Every
    // corner of a polygon differs from its neighbours in u or v, so a corner shifted by one would
    // show.
    hair::UvList uvs;
    uvs.append({{0.1f, 0.2f, 0}, {0.3f, 0.2f, 0}, {0.3f, 0.4f, 0}, {0.1f, 0.4f, 0}});
    uvs.append({{0.5f, 0.6f, 0}, {0.7f, 0.6f, 0}, {0.7f, 0.8f, 0}, {0.5f, 0.8f, 0}});
    hair::UvList written;
    hair::setUV(written, host::walkableMesh(mesh), &uvs);
    // UVs lie flat, two floats per corner: u at 2 * corner and v right after it. Corner 5 is the
    // second corner of polygon 1, with u 0.7; corner 6 is its third, with v 0.8.
    EXPECT_EQ(v.attributes.uvs[2 * 5], 0.7f);
    EXPECT_EQ(v.attributes.uvs[2 * 6 + 1], 0.8f);
  }
}

TEST(AttributeMesh, AMeshWithoutCornerEdgesTakesNoEdges) {
  for (const HostBuild build : kAttributeBuilds) {
    SCOPED_TRACE(host::hostBuildName(build));
    HostBuildScope scope(build);
    HostArena arena;
    const Ref<host::Mesh> mesh = makeSizedMesh(arena, 6, 7, 8, 2, false);
    // The corner-edge layer renamed away: the host would not find it either.
    const Ref<host::CustomData> corners = mesh.sub(F::Mesh::ldata);
    const Ref<host::CustomDataLayer> layers(corners.get(F::CustomData::layers));
    for (int i = 0; i < corners.get(F::CustomData::totlayer); ++i) {
      char* name = layers.at(i).ptr(F::CustomDataLayer::name);
      // One changed letter is enough, as layers are found by their full name; the layer and its
      // data stay in place.
      if (std::string(name) == ".corner_edge") name[1] = 'x';
    }
    // Made inside the loop, so the single box expected below is counted for each build by itself.
    Capture cap;
    EXPECT_FALSE(hair::writeMesh(mesh, {.vertices = kVertices,
                                        .polygons = kPolygons,
                                        .cornerEdges = &kCornerEdges,
                                        .edges = &kEdges}));
    ASSERT_EQ(cap.boxes().size(), 1u);
    EXPECT_NE(cap.boxes()[0].body.find("me->mloop"), std::string::npos);
    // Float 3 is the x of vertex 1, which kVertices would have set to 1, so a zero shows that the
    // refusal came before the first write.
    EXPECT_EQ(host::meshArrays(mesh).attributes.positions[3], 0.0f) << "nothing written";
  }
}

TEST(AttributeMesh, TheWorldMatrixLivesInTheRuntimeData) {
  for (const HostBuild build : kAttributeBuilds) {
    SCOPED_TRACE(host::hostBuildName(build));
    HostBuildScope scope(build);
    HostArena arena;
    const Ref<host::Object> object = makeMeshObject(arena, u8"Scalp", twoQuads());
    setWorldMatrix(object, translation({2, 3, 4}));
    const Ref<host::ObjectRuntime> runtime(object.get(F::Object::runtime));
    ASSERT_TRUE(runtime);
    EXPECT_EQ(host::worldMatrixOf(object), runtime.ptr(F::ObjectRuntime::object_to_world));
    // The translation sits in elements 12 to 14, so 13 holds the y offset 3, and element 14 of the
    // inverse holds the z offset negated, -4.
    EXPECT_EQ(host::worldMatrixOf(object)[13], 3.0f);
    EXPECT_EQ(host::inverseWorldMatrixOf(object)[14], -4.0f);
    // With the runtime address cleared there is no matrix to point at, and worldMatrixOf must
    // answer null rather than an address computed from zero.
    object.set(F::Object::runtime, host::addr_t{0});
    EXPECT_EQ(host::worldMatrixOf(object), nullptr) << "an object the host has not set up";
  }
}

}  // namespace
}  // namespace sl::test
