// The strip build end to end, in the add-on's call order, on host records:
// counts, corner order, widths, bow, texture coordinates, removed hairs, the
// end of the hair loop and the position-only update.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "exports/exports.h"
#include "exports/hair_state_instance.h"
#include "exports/worker_pool_instance.h"
#include "hair/geometry/built_geometry.h"
#include "hair/strip/side_direction.h"
#include "hair/strip/strip_build.h"
#include "runtime/settings.h"
#include "support/host_builders.h"
#include "tests/math/math_expect.h"
#include "tests/hair/strip_request.h"
#include "tests/support/capture.h"

namespace sl::hair {
namespace {
using namespace hostbuild;
namespace F = host::fields;

// Hairs lying on a flat scalp along +x: the scalp normal +z crossed with the
// hair gives the side +y, and the bow bulges up along +z.
Strand lyingHair(float y, int points, float length = 2.0f) { return straightStrand({0.5f, y, 0.1f}, {0.5f + length, y, 0.1f}, points); }

struct BuildResult {
  std::vector<std::int32_t> roots, tips, first, second;
  std::int32_t vertices = 0, edges = 0, loops = 0, polygons = 0;
};

class StripBuild : public StripRequest {
 protected:
  BuildResult build() {
    const auto slots = static_cast<std::size_t>(5 * std::max(1, flag(u"ip毛发数")));
    BuildResult r;
    r.roots.assign(slots, -7);
    r.tips.assign(slots, -7);
    r.first.assign(slots, -7);
    r.second.assign(slots, -7);
    std::int32_t* rows[2] = {r.first.data(), r.second.data()};
    ΔΔ毛发构建点面4(scalp.addr(), strip.addr(), system.addr(), 0, 0, 0, r.roots.data(), r.tips.data(), rows,
                  &r.vertices, &r.edges, &r.loops, &r.polygons);
    return r;
  }

  BuildResult prepareAndBuild() {
    test::Capture quiet;
    prepare();
    return build();
  }

  const std::vector<float3>& vertices() { return hairStateG.geometryG.vertices; }
  const ListTable<std::uint32_t>& polygons() { return hairStateG.geometryG.polygons; }
  const UvList& uvs() { return hairStateG.uvListG; }
};

struct KindCase {
  int columns;
  bool closed;
  int polygonsPerRow;
  friend void PrintTo(const KindCase& c, std::ostream* os) { *os << "kind " << c.columns << (c.closed ? " closed" : " open"); }
};

class StripKinds : public StripBuild, public testing::WithParamInterface<KindCase> {};

TEST_P(StripKinds, CountsFollowTheKind) {
  const KindCase c = GetParam();
  flag(u"iip栋数") = c.columns;
  flag(u"bp三角形") = c.closed ? 1 : 0;
  grow({lyingHair(1.5f, 5), lyingHair(3.5f, 3)});
  const BuildResult r = prepareAndBuild();
  const int rowSize = c.columns + 1;
  EXPECT_EQ(r.vertices, (5 + 3) * rowSize);
  EXPECT_EQ(r.polygons, (4 + 2) * c.polygonsPerRow);
  EXPECT_EQ(r.loops, 4 * r.polygons);
  EXPECT_EQ(uvs().size(), static_cast<std::size_t>(r.polygons));
  // The first quad of the second hair starts at its first vertex.
  const auto second = static_cast<std::uint32_t>(5 * rowSize);
  const auto& q = polygons()[static_cast<std::size_t>(4 * c.polygonsPerRow)];
  EXPECT_THAT(q, testing::ElementsAre(second, second + 1, second + rowSize + 1, second + rowSize));
  // Index lists: the first rows, the rows after them, the last rows.
  for (int j = 0; j < rowSize; ++j) {
    EXPECT_EQ(r.roots[static_cast<std::size_t>(j)], j);
    EXPECT_EQ(r.first[static_cast<std::size_t>(rowSize + j)], static_cast<int>(second) + j);
    EXPECT_EQ(r.second[static_cast<std::size_t>(j)], rowSize + j);
  }
  const bool tipsListed = c.columns != 3 || c.closed;
  EXPECT_EQ(r.tips[0], tipsListed ? 4 * rowSize : -7);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StripKinds,
                         testing::Values(KindCase{1, false, 1}, KindCase{2, false, 2}, KindCase{3, false, 3},
                                         KindCase{4, false, 4}, KindCase{1, true, 1}, KindCase{2, true, 3},
                                         KindCase{3, true, 4}, KindCase{4, true, 5}));

TEST_F(StripBuild, WidthsAlongTheHairAndTheSideFromTheScalp) {
  grow({lyingHair(1.5f, 5)});
  prepareAndBuild();
  // Kind 1: two vertices a row, across +y. Widths 0.4, 0.3, 0.2, 0.15, 0.1.
  const float widths[] = {0.4f, 0.3f, 0.2f, 0.15f, 0.1f};
  for (int i = 0; i < 5; ++i) {
    const float3 a = vertices()[static_cast<std::size_t>(2 * i)];
    const float3 b = vertices()[static_cast<std::size_t>(2 * i + 1)];
    EXPECT_TRUE(test::near3(a - b, {0, 2 * widths[i], 0}, 1e-5f)) << i;
    EXPECT_TRUE(test::near3((a + b) * 0.5f, {0.5f + 0.5f * static_cast<float>(i), 1.5f, 0.1f}, 1e-5f)) << i;
  }
}

TEST_F(StripBuild, HairsAlongTheScalpNormalFallBackToFaceNormalThenFaceEdge) {
  // Hair 0 rises from face 0 and then bends along +x: at its root the scalp
  // normal is parallel to the hair, so the face normal crossed with the bent
  // segment gives the side +y. Hair 1 only rises: no segment gives a side,
  // and the side is the face's first edge (corner 0 - corner 1 = -x).
  grow({Strand{{0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}, {1.5f, 0.5f, 1}}, straightStrand({0.5f, 2.5f, 0}, {0.5f, 2.5f, 1}, 2)});
  flag(u"iip毛点数Now") = 3;
  prepareAndBuild();
  EXPECT_TRUE(test::near3(vertices()[0] - vertices()[1], {0, 0.8f, 0}, 1e-5f));
  const std::size_t hair1 = 3 * 2;
  EXPECT_TRUE(test::near3(vertices()[hair1] - vertices()[hair1 + 1], {-0.8f, 0, 0}, 1e-5f));
}

TEST_F(StripBuild, RandomSidesFollowTheSeedAndTheDrawCount) {
  flag(u"bp随机方向") = 1;
  grow({lyingHair(1.5f, 5), lyingHair(3.5f, 5), lyingHair(5.0f, 5)});
  const auto buildFrom = [&](std::uint64_t seed, std::uint64_t drawCount) {
    test::Capture quiet;
    prepare();
    hairStateG.sideDrawCountG = drawCount;
    buildStrips(hairStateG, sl::runtime::workerPoolG(), scalp, strip, system, false, false, seed, {});
    return vertices();
  };
  const std::vector<float3> first = buildFrom(1000, 0);
  // One side a hair, of three components that move the count on twice each.
  const std::uint64_t drawn = 3 * 3 * 40000;
  EXPECT_EQ(hairStateG.sideDrawCountG, drawn);
  // Every row of a hair (five rows of two vertices) runs against the side
  // that randomSide draws from the same seed and count.
  SideDraws draws{1000, 0};
  for (std::size_t hair = 0; hair < 3; ++hair) {
    const float3 side = randomSide({1, 0, 0}, draws);
    for (std::size_t row = 5 * hair; row < 5 * hair + 5; ++row) {
      EXPECT_TRUE(test::near3(unitOrZero(first[2 * row] - first[2 * row + 1]), side, 1e-5f)) << hair << " " << row;
    }
  }
  EXPECT_EQ(buildFrom(1000, 0), first);
  EXPECT_NE(buildFrom(1000, drawn), first);  // a later build draws on
  EXPECT_NE(buildFrom(2000, 0), first);
}

TEST_F(StripBuild, BowShapesTheRows) {
  flag(u"iip栋数") = 4;
  real(u"fp根宽") = real(u"fp中宽") = real(u"fp尾宽") = 0.5f;
  grow({lyingHair(1.5f, 3)});
  prepareAndBuild();
  const float3 p{1.5f, 1.5f, 0.1f};  // the middle row's point
  for (int j = 0; j < 5; ++j) {
    EXPECT_TRUE(test::near3(vertices()[static_cast<std::size_t>(5 + j)], p + float3{0, 0.5f - 0.25f * static_cast<float>(j), 0}, 1e-5f)) << j;
  }
  real(u"fp弓因子") = 1.0f;
  prepareAndBuild();
  const float d = 0.353553f;
  const float3 expected[] = {{0, 0.5f, 0}, {0, d, d}, {0, 0, 0.5f}, {0, -d, d}, {0, -0.5f, 0}};
  for (int j = 0; j < 5; ++j) EXPECT_TRUE(test::near3(vertices()[static_cast<std::size_t>(5 + j)], p + expected[j], 1e-5f)) << j;
}

TEST_F(StripBuild, TextureCoordinatesRunDownTheBandOfTheKind) {
  flag(u"iip栋数") = 2;
  flag(u"bp三角形") = 1;
  grow({lyingHair(1.5f, 3)});
  prepareAndBuild();
  ASSERT_EQ(uvs().size(), 6u);  // two rows of three quads
  const auto& firstQuad = uvs()[0];
  EXPECT_EQ(firstQuad[0].u, 0.111f);
  EXPECT_EQ(firstQuad[1].u, 0.207f);
  EXPECT_EQ(firstQuad[0].v, 0.995f);
  EXPECT_EQ(firstQuad[2].v, 0.5f);
  EXPECT_EQ(uvs()[3][2].v, 0.005f);
  // The closing quad runs from the last column back to the first.
  const auto& closing = uvs()[2];
  EXPECT_EQ(closing[0].u, 0.303f);
  EXPECT_EQ(closing[1].u, 0.111f);
  EXPECT_EQ(closing[2].u, 0.111f);
  EXPECT_EQ(closing[3].u, 0.303f);
  EXPECT_THAT(polygons()[2], testing::ElementsAre(2u, 0u, 3u, 5u));
}

TEST_F(StripBuild, RemovedHairsLeaveNoTrace) {
  flag(u"bp删除相近毛") = 1;
  grow({lyingHair(1.5f, 3), lyingHair(1.5f, 3), lyingHair(3.5f, 3), lyingHair(5.0f, 3)});
  const BuildResult r = prepareAndBuild();
  EXPECT_EQ(r.vertices, 3 * 3 * 2);  // the copy of the first hair is gone
  EXPECT_EQ(r.roots[2], 6);          // the third hair's root row follows the first's
  EXPECT_TRUE(hairStateG.hairPolygonsG[1].empty());
  EXPECT_THAT(hairStateG.hairPolygonsG[2], testing::ElementsAre(2, 3));
}

// The rows number the edges as they join the strips. Looking every side of
// the built polygons up, as a mesh of unknown topology is numbered, must
// give the same edges in the same order and the same corner edges, for any
// mix of kinds, open and closed strips, dropped points and removed hairs.
TEST_F(StripBuild, RowsNumberEdgesAsTheDerivationOverTheirPolygons) {
  std::mt19937 random(7);
  const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const auto between = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
  bool seenRemoved = false;
  std::array<std::array<bool, 2>, 5> seenKind{};  // [columns][closed]
  flag(u"bp删除相近毛") = 1;
  for (int scene = 0; scene < 24; ++scene) {
    SCOPED_TRACE(scene);
    std::vector<Strand> strands;
    const int hairs = 5 + below(20);
    for (int h = 0; h < hairs; ++h) {
      if (h > 0 && below(6) == 0) {
        strands.push_back(strands.back());  // a copy, which the close-hair removal leaves out
        continue;
      }
      Strand strand = lyingHair(between(0.3f, 5.7f), 2 + below(7), between(0.5f, 3.0f));
      for (Vec3& p : strand) p[2] += between(0.0f, 0.3f);  // bends that the angle test may drop
      strands.push_back(strand);
    }
    flag(u"bp夹角精减") = scene % 2;
    grow(strands);
    {
      test::Capture quiet;
      prepare();
    }
    auto& kinds = *hairStateG.stripKindMapG.find(system.addr());
    卍Bool& closed = *hairStateG.triangleFlagMapG.find(system.addr());
    for (int h = 0; h < hairs; ++h) {
      kinds[static_cast<std::size_t>(h)] = 1 + below(4);
      closed[h] = static_cast<std::uint8_t>(below(2));
    }
    {
      test::Capture quiet;
      build();
    }

    const BuiltGeometry& g = hairStateG.geometryG;
    PolygonLists cornerEdges;
    EdgePairs edges;
    deriveEdges(g.polygons, cornerEdges, edges);
    EXPECT_EQ(g.edges, edges);
    EXPECT_EQ(g.cornerEdges, cornerEdges);
    const ListTable<int>& hairPolygons = hairStateG.hairPolygonsG;
    卍Bool& removed = *hairStateG.removedHairMapG.find(system.addr());
    for (int h = 0; h < hairs; ++h) {
      seenRemoved = seenRemoved || removed[h] != 0;
      const auto k = static_cast<std::size_t>(kinds[static_cast<std::size_t>(h)]);
      if (removed[h] == 0 && !hairPolygons[static_cast<std::size_t>(h)].empty()) seenKind[k][closed[h] && k > 1] = true;
    }
  }
  EXPECT_TRUE(seenRemoved);
  for (std::size_t k = 1; k <= 4; ++k) {
    EXPECT_TRUE(seenKind[k][0]) << "open kind " << k;
    if (k > 1) {
      EXPECT_TRUE(seenKind[k][1]) << "closed kind " << k;
    }
  }
}

TEST_F(StripBuild, AColumnCountOfFiveEndsTheHairLoop) {
  grow({lyingHair(1.5f, 3), lyingHair(3.5f, 3), lyingHair(5.0f, 3)});
  test::Capture quiet;
  prepare();
  (*hairStateG.stripKindMapG.current())[1] = 5;
  const BuildResult r = build();
  EXPECT_EQ(r.vertices, 6);
  EXPECT_EQ(r.polygons, 2);
}

TEST_F(StripBuild, TheAddOnPoursTheBuildIntoAMeshSizedFromTheCounts) {
  flag(u"iip栋数") = 2;
  flag(u"bp三角形") = 1;
  grow({lyingHair(1.5f, 3), lyingHair(3.5f, 5)});
  const BuildResult r = prepareAndBuild();
  ASSERT_EQ(r.vertices, 8 * 3);
  ASSERT_EQ(r.polygons, 6 * 3);
  const auto mesh = makeSizedMesh(arena, r.vertices, r.edges, r.loops, r.polygons, true);
  Δ应用点线面(0, mesh.addr());
  SetUV(mesh.addr(), 0);
  Δ创建渐变材质(0, strip.addr(), 2, 0);

  // The second hair's closing quad of its first row: polygon 6 + 2.
  EXPECT_EQ(faceStart(mesh, 8), 32);
  EXPECT_EQ(faceSize(mesh, 8), 4);
  const std::uint32_t corners[] = {11, 9, 12, 14};
  const float us[] = {0.303f, 0.111f, 0.111f, 0.303f};
  const float vs[] = {0.995f, 0.995f, 0.7475f, 0.7475f};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(cornerVertex(mesh, 32 + c), corners[c]) << c;
    EXPECT_FLOAT_EQ(cornerUv(mesh, 32 + c)[0], us[c]) << c;
    EXPECT_NEAR(cornerUv(mesh, 32 + c)[1], vs[c], 1e-6f) << c;
  }
  // Every corner's edge joins it to the next corner.
  for (int l = 32; l < 36; ++l) {
    const auto e = edgeVertices(mesh, static_cast<std::int32_t>(cornerEdge(mesh, l)));
    const std::uint32_t a = cornerVertex(mesh, l);
    const std::uint32_t b = cornerVertex(mesh, l == 35 ? 32 : l + 1);
    EXPECT_TRUE((e[0] == a && e[1] == b) || (e[0] == b && e[1] == a)) << l;
  }
  // Right after a build every material index is -1: no polygon changes.
  for (int p = 0; p < r.polygons; ++p) EXPECT_EQ(faceMaterial(mesh, p), 0) << p;
  const Vec3 co = vertexPosition(mesh, 9);
  EXPECT_EQ((float3{co[0], co[1], co[2]}), vertices()[9]);
}

TEST_F(StripBuild, UnchangedTopologyUpdatesThePositionsInPlace) {
  grow({lyingHair(1.5f, 3), lyingHair(3.5f, 3)});
  const BuildResult first = prepareAndBuild();
  const auto polygonsBefore = polygons();
  const auto verticesBefore = vertices();
  // The add-on's strip mesh, sized from the counts.
  const auto mesh = makeMesh(arena, MeshShape{std::vector<Vec3>(static_cast<std::size_t>(first.vertices)), {}});
  strip.set(F::Object::data, mesh.addr());
  for (const char16_t* name : {u"bp毛发数变了", u"bp面点数变了", u"bpUV变了", u"bp换了头皮", u"bp不同激活毛发"}) flag(name) = 0;

  test::Capture cap;
  const BuildResult second = build();
  EXPECT_EQ(cap.takeConsole(), "  》》》》 没变  ΔΔ毛发构建点面4\n");
  EXPECT_EQ(second.vertices, first.vertices);
  EXPECT_EQ(second.polygons, first.polygons);
  EXPECT_EQ(vertices(), verticesBefore);
  EXPECT_EQ(polygons(), polygonsBefore);
  for (int i = 0; i < first.vertices; ++i) {
    const Vec3 co = vertexPosition(mesh, i);
    EXPECT_EQ((float3{co[0], co[1], co[2]}), verticesBefore[static_cast<std::size_t>(i)]) << i;
  }
}

// The same lists of corners, bit for bit.
bool sameBits(const UvList& a, const UvList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size() || std::memcmp(a[i].data(), b[i].data(), a[i].size_bytes()) != 0) return false;
  }
  return true;
}

// A build whose rows are those the UV list was made from keeps the list as
// it stands; other rows, another V scale or a list changed since (SetUV cuts
// it to a mesh's corners) give the list that a build writes afresh.
TEST_F(StripBuild, AKeptUvListIsTheListABuildWouldWrite) {
  flag(u"iip栋数") = 2;
  flag(u"bp三角形") = 1;
  grow({lyingHair(1.5f, 3), lyingHair(3.5f, 5), lyingHair(5.0f, 4)});
  prepareAndBuild();
  for (const char16_t* name : {u"bp毛发数变了", u"bp面点数变了", u"bpUV变了", u"bp换了头皮", u"bp不同激活毛发"}) flag(name) = 0;
  const auto sizedMesh = makeSizedMesh(arena, 4, 0, 8, 2, true);
  const struct {
    const char* what;
    std::function<void()> change;
    bool kept;
  } cases[] = {
      {"nothing changed", [] {}, true},
      {"V scale", [&] { real(u"fpUV缩放因子") = 0.5f; }, false},
      {"kinds", [&] { (*hairStateG.stripKindMapG.current())[1] = 4; }, false},
      {"cut by SetUV", [&] { SetUV(sizedMesh.addr(), 0); }, false},
      {"nothing changed since", [] {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const std::uint64_t before = uvs().revision();
    {
      test::Capture quiet;
      build();
    }
    EXPECT_EQ(uvs().revision() == before, c.kept);
    const UvList built = uvs();
    hairStateG.uvListG.clear();
    {
      test::Capture quiet;
      build();
    }
    EXPECT_TRUE(sameBits(built, uvs()));
    EXPECT_FALSE(uvs().empty());
  }
}

TEST_F(StripBuild, AMeshOfAnotherSizeIsLeftAloneAndNamed) {
  grow({lyingHair(1.5f, 3)});
  prepareAndBuild();
  const auto mesh = makeMesh(arena, MeshShape{std::vector<Vec3>(4, Vec3{9, 9, 9}), {}});
  strip.set(F::Object::data, mesh.addr());
  flag(u"bp面点数变了") = 0;
  test::Capture cap;
  build();
  EXPECT_EQ(cap.takeConsole(),
            "ΧΧ新旧毛网点不同 oHair=  Strips ,Ι新点序丅.size()=6, mesh旧毛->totvert=4, o头皮=  Scalp \n");
  EXPECT_EQ(vertexPosition(mesh, 0)[0], 9.0f);
}

// The holder of the settings may be any object: one whose data is no mesh
// gets no position update, and the build is still handed back.
TEST_F(StripBuild, AStripObjectWithoutAMeshIsReportedAndGetsNoPositionUpdate) {
  grow({lyingHair(1.5f, 3), lyingHair(3.5f, 3)});
  const BuildResult first = prepareAndBuild();
  const auto verticesBefore = vertices();
  const auto polygonsBefore = polygons();
  const auto curve = makeDataBlock<host::Curve>(arena, u8"Curve");
  std::vector<std::byte> curveBefore(blockSize<host::Curve>);
  std::memcpy(curveBefore.data(), reinterpret_cast<const void*>(curve.addr()), curveBefore.size());
  for (const char16_t* name : {u"bp毛发数变了", u"bp面点数变了", u"bpUV变了", u"bp换了头皮", u"bp不同激活毛发"}) flag(name) = 0;
  const struct {
    const char* what;
    std::int16_t type;
    host::addr_t data;
    const char* condition;
  } cases[] = {
      {"empty", 0, 0, "o->type !=OB_MESH"},
      {"mesh object without data", kObjectMesh, 0, "o->data 二二 Ψ0"},
      {"curve", kObjectCurve, curve.addr(), "o->type !=OB_MESH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    strip.set(F::Object::type, c.type);
    strip.set(F::Object::data, c.data);
    test::Capture cap;
    const BuildResult r = build();
    ASSERT_EQ(cap.boxes().size(), 1u);
    EXPECT_THAT(cap.boxes()[0].body, testing::HasSubstr(std::string("条件 : ") + c.condition));
    EXPECT_EQ(cap.takeConsole().find("没变"), std::string::npos);
    EXPECT_EQ(std::vector<std::int32_t>({r.vertices, r.edges, r.loops, r.polygons}),
              std::vector<std::int32_t>({first.vertices, first.edges, first.loops, first.polygons}));
    EXPECT_EQ(r.roots, first.roots);
    EXPECT_EQ(vertices(), verticesBefore);
    EXPECT_EQ(polygons(), polygonsBefore);
  }
  EXPECT_EQ(std::memcmp(curveBefore.data(), reinterpret_cast<const void*>(curve.addr()), curveBefore.size()), 0);
}

// A scalp that lost its polygon array after the faces were searched: the
// build says so once and still builds every hair, without scalp faces.
TEST_F(StripBuild, ADamagedScalpIsReportedOnceAndTheHairsAreStillBuilt) {
  grow({lyingHair(1.5f, 3), lyingHair(3.5f, 3)});
  const BuildResult first = prepareAndBuild();
  setMeshArray(arena, Ref<host::Mesh>(scalp.get(F::Object::data)), MeshArray::polygons, 0);
  test::Capture cap;
  const BuildResult r = build();
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_THAT(cap.boxes()[0].body, testing::HasSubstr("条件 : me->mpoly 二二 Ψ0"));
  EXPECT_EQ(r.vertices, first.vertices);
  EXPECT_EQ(r.polygons, first.polygons);
  EXPECT_TRUE(hairStateG.scalpFacesG.centres.empty());
}

}  // namespace
}  // namespace sl::hair
