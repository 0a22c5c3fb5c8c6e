// The mesh writer: what it pours into a sized mesh, what it leaves alone, and
// the meshes and buffers it refuses.
#include "hair/output/mesh_writer.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "hair/output/strip_output.h"
#include "host/mesh_view.h"
#include "tests/hair/hair_fixture.h"

namespace sl::test {
namespace {
using hair::hairStateG;
using testing::HasSubstr;
using Pair = std::array<std::uint32_t, 2>;

// Two unit quads side by side, sharing the side 1-4: 6 vertices, 7 edges, 8 loops.
const std::vector<float3> kVertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
// The buffers that fit sizedTarget as it comes; the refusal cases each start from a copy of them.
const hair::PolygonLists kPolygons = {{0, 1, 4, 3}, {1, 2, 5, 4}};
// Also the expected result of deriving edges from kPolygons, so the order and the direction of
// each pair matter: a side is listed as it is first walked.
const hair::EdgePairs kEdges = {{0, 1}, {1, 4}, {4, 3}, {3, 0}, {1, 2}, {2, 5}, {5, 4}};
const hair::PolygonLists kCornerEdges = {{0, 1, 2, 3}, {4, 5, 6, 1}};

// Calls fn with each legacy face layer field of Mesh.
// Blender 3.4 keeps no legacy faces on a mesh outside file reading.
template <class Fn>
void forEachLegacyLayer(Fn fn) {
  // The presence of mface stands for all five fields. Where it is absent fn is not called at all,
  // so setting and checking the fields both become no-ops.
  if (!F::Mesh::mface.present()) return;
  fn(F::Mesh::mface);
  fn(F::Mesh::mtface);
  fn(F::Mesh::tface);
  fn(F::Mesh::mcol);
  fn(F::Mesh::texcomesh);
}

// These four look the array up again on each call and so follow whatever the mesh points at now.
// Code that must still reach an array after its pointer is cleared has to save the address first,
// as the refusal test does for snapshot.
Ref<host::MVert> verts(Ref<host::Mesh> m) { return Ref<host::MVert>(meshArray(m, MeshArray::vertices)); }
Ref<host::MEdge> edges(Ref<host::Mesh> m) { return Ref<host::MEdge>(meshArray(m, MeshArray::edges)); }
Ref<host::MPoly> polys(Ref<host::Mesh> m) { return Ref<host::MPoly>(meshArray(m, MeshArray::polygons)); }
Ref<host::MLoop> loops(Ref<host::Mesh> m) { return Ref<host::MLoop>(meshArray(m, MeshArray::loops)); }

// The length comes from the mesh's own totvert, as the helpers below use their own totals, so a
// wrong count in the mesh fails the comparison as surely as a wrong value.
std::vector<float3> meshVertices(Ref<host::Mesh> m) {
  std::vector<float3> out;
  for (int i = 0; i < m.get(F::Mesh::totvert); ++i) {
    const float* co = verts(m).at(i).ptr(F::MVert::co);
    out.push_back({co[0], co[1], co[2]});
  }
  return out;
}

std::vector<Pair> meshEdges(Ref<host::Mesh> m) {
  std::vector<Pair> out;
  for (int i = 0; i < m.get(F::Mesh::totedge); ++i) {
    // The ends are kept in stored order, not sorted, so an edge written the other way round counts
    // as a mismatch.
    out.push_back({edges(m).at(i).get(F::MEdge::v1), edges(m).at(i).get(F::MEdge::v2)});
  }
  return out;
}

// Per loop its vertex and edge.
std::vector<Pair> meshLoops(Ref<host::Mesh> m) {
  std::vector<Pair> out;
  for (int i = 0; i < m.get(F::Mesh::totloop); ++i) {
    out.push_back({loops(m).at(i).get(F::MLoop::v), loops(m).at(i).get(F::MLoop::e)});
  }
  return out;
}

// Per polygon loopstart, totloop and mat_nr.
std::vector<std::array<int, 3>> meshPolygons(Ref<host::Mesh> m) {
  std::vector<std::array<int, 3>> out;
  for (int i = 0; i < m.get(F::Mesh::totpoly); ++i) {
    const auto p = polys(m).at(i);
    out.push_back({p.get(F::MPoly::loopstart), p.get(F::MPoly::totloop), p.get(F::MPoly::mat_nr)});
  }
  return out;
}

// Gives each test a target mesh already filled with marker values, so that a field the writer
// should leave alone can be told from one it wrote.
class MeshWriter : public HairTest {
 protected:
  // These cases check the element records of 2.80 and 3.4 field by field;
  // the attribute meshes of the later builds have their own tests.
  void SetUp() override {
    // The skip returns from SetUp and keeps the test body from running, so the helpers above never
    // read element records in a build that has none.
    if (host::meshesAsAttributes()) GTEST_SKIP() << "meshes are named attributes in this build";
    HairTest::SetUp();
  }
  // The two-quad target, with values in the fields the writer must not touch.
  Ref<host::Mesh> sizedTarget(int edgeCount = 7) {
    // The edge count can be varied because a write without edge buffers must accept a mesh whose
    // count does not match kEdges.
    const auto m = makeSizedMesh(arena, 6, edgeCount, 8, 2, true);
    // The markers are nonzero, so a writer that clears or replaces whole records is caught as well
    // as one that writes a wrong value.
    for (int i = 0; i < 6; ++i) verts(m).at(i).set(F::MVert::flag, char{1});
    for (int i = 0; i < 2; ++i) polys(m).at(i).set(F::MPoly::flag, char{1});
    for (int i = 0; i < 2; ++i) polys(m).at(i).set(F::MPoly::mat_nr, std::int16_t{3});
    Ref<host::MLoopUV>(meshArray(m, MeshArray::uvs)).ptr(F::MLoopUV::uv)[0] = 0.25f;
    // The address is a mere nonzero marker, there to be seen dropped to zero; the tests compare it
    // and do not follow it.
    forEachLegacyLayer([&](auto f) { m.set(f, host::addr_t{0x1000}); });
    m.set(F::Mesh::totface, std::int32_t{4});
    return m;
  }
};

TEST_F(MeshWriter, ApplyDerivesTheEdgesAndPoursTheBuiltBuffers) {
  auto& g = hairStateG.geometryG;
  g.vertices = kVertices;
  g.polygons = kPolygons;
  // The pair names vertices the mesh does not have. Had the stale edges been poured instead of
  // derived anew, the comparison with kEdges would fail.
  g.edges = {{9, 9}};  // left by an earlier build
  // A UV list left in the state is not a UV source: the layer must keep its 0.25 below although
  // this list holds 0.5.
  hairStateG.uvListG = {{{0.5f, 0.5f, 0}}};
  const auto mesh = sizedTarget();

  Δ应用点线面(0, u64(mesh));

  EXPECT_TRUE(cap.boxes().empty());
  EXPECT_EQ(g.edges, kEdges);
  EXPECT_EQ(g.cornerEdges, kCornerEdges);
  EXPECT_EQ(meshVertices(mesh), kVertices);
  EXPECT_EQ(meshEdges(mesh), kEdges);
  // Vertex and edge per loop. Loops 1 and 7 both carry edge 1, the shared side, reached from
  // vertex 1 in the first quad and from vertex 4 in the second.
  EXPECT_EQ(meshLoops(mesh), (std::vector<Pair>{{0, 0}, {1, 1}, {4, 2}, {3, 3}, {1, 4}, {2, 5}, {5, 6}, {4, 1}}));
  EXPECT_EQ(meshPolygons(mesh), (std::vector<std::array<int, 3>>{{0, 4, 3}, {4, 4, 3}}));  // mat_nr kept
  EXPECT_EQ(std::vector<int>({mesh.get(F::Mesh::totvert), mesh.get(F::Mesh::totedge), mesh.get(F::Mesh::totloop),
                              mesh.get(F::Mesh::totpoly)}),
            (std::vector<int>{6, 7, 8, 2}));
  // Fields outside the write stay; the legacy faces are dropped.
  EXPECT_EQ(verts(mesh).at(5).get(F::MVert::flag), 1);
  EXPECT_EQ(polys(mesh).at(1).get(F::MPoly::flag), 1);
  EXPECT_EQ(Ref<host::MLoopUV>(meshArray(mesh, MeshArray::uvs)).ptr(F::MLoopUV::uv)[0], 0.25f);  // no UV source
  forEachLegacyLayer([&](auto f) { EXPECT_EQ(mesh.get(f), 0u); });
  // Where the legacy fields are absent the writer leaves totface as it was set, 4; elsewhere it
  // goes to zero together with the layers.
  EXPECT_EQ(mesh.get(F::Mesh::totface), F::Mesh::mface.present() ? 0 : 4);
}

TEST_F(MeshWriter, MaterialsAndUvsWhenGivenEdgesOnlyWhenGiven) {
  // Three edges on purpose: no edge buffers are passed below, so the count is not compared with
  // anything and must come through unchanged.
  const auto mesh = sizedTarget(3);
  // Only v1 is marked, so an untouched edge reads {7, 0}; the 9 set on the loops does the same for
  // their edge field.
  for (int i = 0; i < 3; ++i) edges(mesh).at(i).set(F::MEdge::v1, 7u);
  for (int i = 0; i < 8; ++i) loops(mesh).at(i).set(F::MLoop::e, 9u);
  // 0x10005 loses its upper bits in the 16-bit mat_nr and arrives as 5.
  const std::vector<int> materials = {2, 0x10005};  // only the low 16 bits reach mat_nr
  const hair::UvCorner a{0.1f, 0.9f, 0};
  const hair::UvCorner b{0.2f, 0.8f, 0};
  const hair::UvList uvs = {{a, a, a, a}, {b, b, b, b}};

  // Starts with one polygon of one corner, which fits neither polygon count nor corner count, so
  // the two entries found afterwards can only have come from the source.
  hair::UvList kept = {{a}};
  EXPECT_TRUE(hair::writeMesh(mesh, {.vertices = kVertices,
                                     .polygons = kPolygons,
                                     .uvList = &kept,
                                     .uvSource = &uvs,
                                     .materialIndices = &materials}));

  EXPECT_EQ(meshPolygons(mesh), (std::vector<std::array<int, 3>>{{0, 4, 2}, {4, 4, 5}}));
  EXPECT_EQ(mesh.get(F::Mesh::totedge), 3);
  EXPECT_EQ(meshEdges(mesh), (std::vector<Pair>(3, {7, 0})));
  EXPECT_EQ(meshLoops(mesh), (std::vector<Pair>{{0, 9}, {1, 9}, {4, 9}, {3, 9}, {1, 9}, {2, 9}, {5, 9}, {4, 9}}));
  const auto loopUVs = Ref<host::MLoopUV>(meshArray(mesh, MeshArray::uvs));
  // Loop 3 is the last corner of the first polygon and loop 4 the first of the second, so these
  // two reads straddle the change from a to b.
  EXPECT_EQ(loopUVs.at(3).ptr(F::MLoopUV::uv)[1], 0.9f);
  EXPECT_EQ(loopUVs.at(4).ptr(F::MLoopUV::uv)[0], 0.2f);
  EXPECT_EQ(kept.size(), 2u);  // the source became the UV list
}

// What a refused write must not have changed: the mesh record and every
// array the target was made with, byte for byte.
std::string snapshot(Ref<host::Mesh> mesh, const std::array<host::addr_t, 4>& arrays) {
  const auto bytes = [](host::addr_t at, std::size_t n) { return std::string(reinterpret_cast<const char*>(at), n); };
  // The sizes are those sizedTarget allocates, not the mesh's count fields: a case may have raised
  // a count, and totloop 9 would read past the 8 loops. The addresses are passed in because a case
  // may have cleared the pointer in the mesh.
  return bytes(mesh.addr(), blockSize<host::Mesh>) + bytes(arrays[0], 6 * host::recordSize<host::MVert>()) +
         bytes(arrays[1], 7 * host::recordSize<host::MEdge>()) + bytes(arrays[2], 8 * host::recordSize<host::MLoop>()) +
         bytes(arrays[3], 2 * host::recordSize<host::MPoly>());
}

// The defaults fit an unspoiled sizedTarget, so whatever a case changes is the one reason for its
// refusal.
struct Buffers {
  std::vector<float3> vertices = kVertices;
  hair::PolygonLists polygons = kPolygons;
  hair::PolygonLists cornerEdges = kCornerEdges;
  hair::EdgePairs edges = kEdges;
  std::vector<int> materials = {0, 0};
};

TEST_F(MeshWriter, MismatchedMeshOrBuffersAreReportedAndNothingIsWritten) {
  using Spoil = std::function<void(Ref<host::Mesh>, Buffers&)>;
  // Makes a spoiler that changes one count in the mesh and leaves the arrays as large as they
  // were.
  const auto setCount = [](auto field, int n) { return [=](Ref<host::Mesh> m, Buffers&) { m.set(field, n); }; };
  // Clears one array pointer through setMeshArray while the matching count stays, so the missing
  // array is what gets reported and not a count.
  const auto dropArray = [this](MeshArray array) {
    return [this, array](Ref<host::Mesh> m, Buffers&) { setMeshArray(arena, m, array, host::addr_t{0}); };
  };
  // A null condition marks a case that must succeed. The others each break one rule by the
  // smallest step: index 6 with six vertices, edge 7 with seven edges, a count one off, or three
  // corner edges for a polygon of four corners.
  const struct {
    const char* what;
    Spoil spoil;
    const char* condition;
  } cases[] = {
      {"fits", [](Ref<host::Mesh>, Buffers&) {}, nullptr},
      {"the largest finite coordinates fit",
       [](Ref<host::Mesh>, Buffers& b) { b.vertices[5] = {FLT_MAX, -FLT_MAX, FLT_MIN}; }, nullptr},
      {"a NaN coordinate", [](Ref<host::Mesh>, Buffers& b) { b.vertices[5].y = std::nanf(""); },
       "vertex 非有限 (NaN/inf)"},
      {"an infinite coordinate", [](Ref<host::Mesh>, Buffers& b) { b.vertices[0].z = -INFINITY; },
       "vertex 非有限 (NaN/inf)"},
      {"vertex count", setCount(F::Mesh::totvert, 5), "me->totvert != vertices"},
      {"edge count", setCount(F::Mesh::totedge, 8), "me->totedge != edges"},
      {"loop count", setCount(F::Mesh::totloop, 9), "me->totloop != loops"},
      {"polygon count", setCount(F::Mesh::totpoly, 1), "me->totpoly != polygons"},
      {"no vertex array", dropArray(MeshArray::vertices), "me->mvert 二二 Ψ0"},
      {"no edge array", dropArray(MeshArray::edges), "me->medge 二二 Ψ0"},
      {"no loop array", dropArray(MeshArray::loops), "me->mloop 二二 Ψ0"},
      {"no polygon array", dropArray(MeshArray::polygons), "me->mpoly 二二 Ψ0"},
      {"corner beyond the vertices", [](Ref<host::Mesh>, Buffers& b) { b.polygons[1][2] = 6; },
       "polygon vertex >= vertices"},
      {"corner edges of other polygons", [](Ref<host::Mesh>, Buffers& b) { b.cornerEdges = {{0, 1, 2, 3}, {4, 5, 6}}; },
       "corner edges != polygon corners"},
      {"corner edge beyond the edges", [](Ref<host::Mesh>, Buffers& b) { b.cornerEdges[0][0] = 7; },
       "corner edge >= edges"},
      {"edge beyond the vertices",
       [](Ref<host::Mesh>, Buffers& b) {
         // The last edge and its second end, so the check has to reach the end of the list to find
         // it.
         b.edges[6] = {5, 6};
       },
       "edge vertex >= vertices"},
      {"materials not per polygon", [](Ref<host::Mesh>, Buffers& b) { b.materials.pop_back(); },
       "materials != polygons"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One capture serves all the cases, so earlier boxes are cleared for the count of one below to
    // hold.
    cap.clear();
    const auto mesh = sizedTarget();
    // Saved before the spoiler runs, as a dropArray case removes the mesh's own pointer to the
    // array.
    const std::array<host::addr_t, 4> arrays = {meshArray(mesh, MeshArray::vertices), meshArray(mesh, MeshArray::edges),
                                                meshArray(mesh, MeshArray::loops), meshArray(mesh, MeshArray::polygons)};
    Buffers b;
    c.spoil(mesh, b);
    // Taken after spoiling and before writing, so the case's own change to the mesh is not
    // mistaken for something the writer did.
    const std::string before = snapshot(mesh, arrays);

    const bool written = hair::writeMesh(mesh, {.vertices = b.vertices,
                                                .polygons = b.polygons,
                                                .cornerEdges = &b.cornerEdges,
                                                .edges = &b.edges,
                                                .materialIndices = &b.materials});
    if (c.condition == nullptr) {
      EXPECT_TRUE(written);
      EXPECT_TRUE(cap.boxes().empty());
      EXPECT_EQ(meshEdges(mesh), kEdges);
      // Compared with the case's buffers and not kVertices, since the case with the largest
      // coordinates changes a vertex and is still accepted.
      EXPECT_EQ(meshVertices(mesh), b.vertices);
      continue;
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(snapshot(mesh, arrays), before);
    ASSERT_EQ(cap.boxes().size(), 1u);
    // The label in front and the two spaces and newline behind pin the whole condition, so a
    // longer message that merely contains the text does not pass.
    EXPECT_THAT(cap.boxes()[0].body, HasSubstr(std::string("条件 : ") + c.condition + "  \n"));
  }
}

// A ribbon of quads long enough that every host array is written in many
// blocks whose ends fall inside records; each record has values of its own,
// and the UVs go in once with the loops in order and once with the polygons'
// loops in reverse order.
TEST_F(MeshWriter, ALongRibbonReachesEveryRecordAcrossWriteBlocks) {
  // Above 32767 on purpose, so that the material numbers, which count up with the quads, also run
  // past the range of a signed 16-bit mat_nr.
  constexpr std::uint32_t kQuads = 40000;
  // The ribbon is a row of vertex pairs, one pair more than there are quads: 2 * 40001 = 80002
  // vertices.
  constexpr std::uint32_t kVertexCount = 2 * (kQuads + 1);
  constexpr std::uint32_t kEdgeCount = 3 * kQuads + 1;
  Buffers b;
  b.vertices.clear();
  // Runs to kQuads inclusive for the closing pair. The multiples of 0.25 and 0.5 are exact in a
  // float at this size, so the vertices can be compared for equality.
  for (std::uint32_t i = 0; i <= kQuads; ++i) {
    b.vertices.push_back({static_cast<float>(i), 0.0f, 0.25f * static_cast<float>(i)});
    b.vertices.push_back({static_cast<float>(i), 1.0f, -0.5f * static_cast<float>(i)});
  }
  b.polygons.clear();
  b.cornerEdges.clear();
  b.materials.clear();
  hair::UvList uvs;
  for (std::uint32_t q = 0; q < kQuads; ++q) {
    // Quad q takes pair q and pair q + 1: quad 0 is 0, 2, 3, 1 and quad 1 is 2, 4, 5, 3.
    b.polygons.append({2 * q, 2 * q + 2, 2 * q + 3, 2 * q + 1});
    // The highest index is 3 * 39999 + 3 = 120000, the last of the 120001 edges, so the range
    // check is met right up to its limit.
    b.cornerEdges.append({3 * q, 3 * q + 1, 3 * q + 3, 3 * q + 2});
    b.materials.push_back(static_cast<int>(q));
    const auto u = static_cast<float>(q);
    uvs.append({{u, 0.0f, 0}, {u, 1.0f, 1}, {u, 2.0f, 2}, {u, 3.0f, static_cast<std::int32_t>(q)}});
  }
  b.edges.clear();
  // These are made-up pairs and not the sides of the quads; the writer accepts them because both
  // ends are in range. The remainder keeps them there: edge 80002 wraps to {0, 3}.
  for (std::uint32_t e = 0; e < kEdgeCount; ++e) b.edges.push_back({e % kVertexCount, (7 * e + 3) % kVertexCount});
  const auto mesh = makeSizedMesh(arena, kVertexCount, kEdgeCount, 4 * kQuads, kQuads, true);

  ASSERT_TRUE(hair::writeMesh(mesh, {.vertices = b.vertices,
                                     .polygons = b.polygons,
                                     .cornerEdges = &b.cornerEdges,
                                     .edges = &b.edges,
                                     .materialIndices = &b.materials}));
  EXPECT_EQ(meshVertices(mesh), b.vertices);
  EXPECT_EQ(meshEdges(mesh), b.edges);
  const std::vector<Pair> loopsWritten = meshLoops(mesh);
  const std::vector<std::array<int, 3>> polygonsWritten = meshPolygons(mesh);
  for (std::uint32_t q = 0; q < kQuads; ++q) {
    SCOPED_TRACE(q);
    // mat_nr keeps the low 16 bits.
    ASSERT_EQ(polygonsWritten[q], (std::array<int, 3>{static_cast<int>(4 * q), 4, static_cast<std::int16_t>(q)}));
    for (std::uint32_t c = 0; c < 4; ++c)
      ASSERT_EQ(loopsWritten[4 * q + c], (Pair{b.polygons[q][c], b.cornerEdges[q][c]}));
  }

  const Ref<host::MLoopUV> layer(meshArray(mesh, MeshArray::uvs));
  // Takes the first loop of polygon q from loopOf, so the same check serves both loop orders. A
  // failed ASSERT leaves the lambda at the first wrong corner but does not end the test.
  const auto expectUvsAt = [&](auto loopOf, const hair::UvList& wanted) {
    for (std::uint32_t q = 0; q < kQuads; ++q) {
      for (std::uint32_t c = 0; c < 4; ++c) {
        const Ref<host::MLoopUV> uv = layer.at(loopOf(q) + c);
        const hair::UvCorner& want = wanted[q][c];
        ASSERT_EQ((std::array<float, 2>{uv.ptr(F::MLoopUV::uv)[0], uv.ptr(F::MLoopUV::uv)[1]}),
                  (std::array<float, 2>{want.u, want.v}))
            << q << " " << c;
        ASSERT_EQ(uv.get(F::MLoopUV::flag), want.flag) << q << " " << c;
      }
    }
  };
  hair::UvList list = uvs;
  // Without a source the list itself is written to the layer.
  hair::setUV(list, host::walkableMesh(mesh), nullptr);
  expectUvsAt([](std::uint32_t q) { return 4 * q; }, uvs);

  // Polygon 0 now starts at loop 159996 and the last polygon at loop 0, while corners within a
  // polygon keep their order. setUV must go by loopstart; a writer that simply counted loops
  // upwards would pass the check above and fail this one.
  const Ref<host::MPoly> polygons = polys(mesh);
  for (std::uint32_t q = 0; q < kQuads; ++q)
    polygons.at(q).set(F::MPoly::loopstart, static_cast<std::int32_t>(4 * (kQuads - 1 - q)));
  hair::setUV(list, host::walkableMesh(mesh), nullptr);
  const auto reversed = [](std::uint32_t q) { return 4 * (kQuads - 1 - q); };
  expectUvsAt(reversed, uvs);

  // Lists that do not fit their polygons, after many that do, are fitted
  // there (a missing corner is zero) and the writes go on.
  constexpr std::uint32_t kShort = 30000;
  constexpr std::uint32_t kLong = 35000;
  // The input, and beside it the list that setUV should turn it into.
  hair::UvList uneven;
  hair::UvList fitted;
  for (std::uint32_t q = 0; q < kQuads; ++q) {
    const std::span<const hair::UvCorner> corners = uvs[q];
    std::vector<hair::UvCorner> entry(corners.begin(), corners.end());
    // Order matters here: the entry is spoiled, stored in uneven, then repaired for fitted.
    // Polygon 30000 goes in with three corners and is expected with a zero fourth; polygon 35000
    // goes in with five and is expected with its first four.
    if (q == kShort) entry.pop_back();
    if (q == kLong) entry.push_back({9.0f, 9.0f, 9});
    uneven.append(entry);
    if (q == kShort) entry.push_back({0.0f, 0.0f, 0});
    if (q == kLong) entry.pop_back();
    fitted.append(entry);
  }
  hair::setUV(uneven, host::walkableMesh(mesh), nullptr);
  for (std::uint32_t q = 0; q < kQuads; ++q) {
    // setUV fits the caller's list as well as the layer, so each entry must now have four corners;
    // this has to hold before the four are compared as bytes.
    ASSERT_EQ(uneven[q].size(), 4u) << q;
    ASSERT_EQ(std::memcmp(uneven[q].data(), fitted[q].data(), 4 * sizeof(hair::UvCorner)), 0) << q;
  }
  // Still the reversed order, as the loopstart values set above remain in the mesh. Polygons after
  // the two misfits are checked too, so a write that lost its place there would show.
  expectUvsAt(reversed, fitted);
  // Fitting a list to its polygons is not reported as an error.
  EXPECT_TRUE(cap.boxes().empty());
}

}  // namespace
}  // namespace sl::test
