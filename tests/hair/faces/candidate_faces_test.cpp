// Scalp face tables, the candidate faces of each hair and the scalp normals
// along the hairs.
#include <gtest/gtest.h>

#include <vector>

#include "exports/worker_pool_instance.h"
#include "exports/exports.h"
#include "exports/hair_state_instance.h"
#include "hair/boundary/host_hair.h"
#include "hair/boundary/host_scalp.h"
#include "hair/boundary/mesh_faces.h"
#include "hair/faces/candidate_faces.h"
#include "hair/scalp/scalp_faces.h"
#include "support/host_builders.h"
#include "tests/math/math_expect.h"
#include "tests/support/capture.h"

namespace sl::hair {
namespace {
using namespace hostbuild;

TEST(HairSampleIndices, AboutAThirdOfThePointsAndTheTip) {
  EXPECT_EQ(hairSampleIndices(3), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(hairSampleIndices(10), (std::vector<int>{0, 2, 4, 6, 9}));
  EXPECT_EQ(hairSampleIndices(5), (std::vector<int>{0, 1, 2, 4}));  // u = 1.67 rounds n up to 3
  EXPECT_EQ(hairSampleIndices(2), (std::vector<int>{0, 1, 1}));
}

TEST(ScalpFaceNormal, DiagonalsOfQuadsSidesOfTrianglesAndTheDegenerateRule) {
  const float3 up{0, 0, 1};
  const float3 previous{1, 0, 0};
  EXPECT_TRUE(test::near3(scalpFaceNormal({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, previous), up, 1e-6f));
  EXPECT_TRUE(test::near3(scalpFaceNormal({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, previous), up, 1e-6f));
  EXPECT_EQ(scalpFaceNormal({{0, 0, 0}, {1, 0, 0}}, previous), previous);
  EXPECT_EQ(scalpFaceNormal({{0, 0, 0}, {0, 0, 0}, {0, 1, 0}}, previous), previous);  // a zero side
}

class ScalpFixture : public testing::Test {
 protected:
  void SetUp() override { hairStateG = {}; }
  void TearDown() override { hairStateG = {}; }

  // Hairs standing on the scalp, as the strand table holds them.
  void standHairs(const std::vector<Strand>& strands, HairState& state = hairStateG) {
    auto& table = state.strandPointMapG.use(system.addr());
    table.clear();
    for (const Strand& s : strands) {
      std::vector<float3> points;
      for (const Vec3& p : s) points.push_back({p[0], p[1], p[2]});
      table.append(points);
    }
  }

  std::vector<int> candidates(int hair, HairState& s = hairStateG) {
    const std::span<const int> list = std::as_const(*s.V毛序V检测ξ面lastMapG.current())[static_cast<std::size_t>(hair)];
    return {list.begin(), list.end()};
  }

  HostArena arena;
  Ref<host::ParticleSystem> system = makeHairSystem(arena, {});
};

TEST_F(ScalpFixture, FaceTablesAreInWorldSpaceAndFollowTheShapeKey) {
  const auto scalp = makeMeshObject(arena, u8"Scalp", gridShape(2, 1));
  setWorldMatrix(scalp, translation({10, 0, 0}));
  std::vector<Vec3> raised;
  for (const Vec3& p : gridShape(2, 1).positions) raised.push_back({p[0], p[1], p[2] + 1});
  addShapeKey(arena, scalp, gridShape(2, 1).positions);
  addShapeKey(arena, scalp, raised);
  ScalpFaces f;
  BuiltGeometry polygons;
  rebuildScalpFaces(f, polygons, hair::readScalp(scalp));
  ASSERT_EQ(f.centres.size(), 2u);
  EXPECT_EQ(f.centres[0], (float3{10.5f, 0.5f, 1}));
  EXPECT_EQ(f.centres[1], (float3{11.5f, 0.5f, 1}));
  EXPECT_EQ(f.normals[1], (float3{0, 0, 1}));
  EXPECT_EQ(f.rings, (ListTable<int>{{0, 1}, {0, 1}}));
  EXPECT_EQ(f.vertexFaces[1], (std::vector<int>{0, 1}));
  EXPECT_EQ(f.vertexFaces[0], (std::vector<int>{0}));
}

// The shared polygon buffer holds the last mesh loaded or built: another
// mesh of the same polygon count must not pass for the scalp's.
TEST_F(ScalpFixture, FaceTablesReloadWhenTheBufferHoldsAnotherMeshOfTheSameCount) {
  const auto scalp = makeMeshObject(arena, u8"Scalp", gridShape(2, 1));
  const auto other = makeMeshObject(arena, u8"Other", fanShape(2));
  ScalpFaces f;
  BuiltGeometry polygons;
  rebuildScalpFaces(f, polygons, hair::readScalp(scalp));
  const std::vector<float3> scalpCentres = f.centres;

  loadMeshPolygons(polygons, host::walkableMeshOf(other), true);
  ASSERT_EQ(polygons.polygons.size(), 2u);
  rebuildScalpFaces(f, polygons, hair::readScalp(scalp));
  EXPECT_EQ(f.centres, scalpCentres);
  EXPECT_EQ(f.rings, (ListTable<int>{{0, 1}, {0, 1}}));

  // A builder that rewrites the buffer in place, keeping the count.
  polygons.polygons[0][0] = 5;
  rebuildScalpFaces(f, polygons, hair::readScalp(scalp));
  EXPECT_EQ(f.centres, scalpCentres);
  EXPECT_EQ(polygons.polygons[0][0], 0u);
}

TEST_F(ScalpFixture, CandidatesAreTheRingsOfTheNearestFaces) {
  // A row of five unit quads; a short hair over quad 0 and a long one lying
  // along the row from quad 1 to quad 4.
  const auto scalp = makeMeshObject(arena, u8"Scalp", gridShape(5, 1));
  standHairs({straightStrand({0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}, 3),
                      straightStrand({1.5f, 0.5f, 0.1f}, {4.5f, 0.5f, 0.1f}, 10)});
  EXPECT_EQ(bΔV毛序V检测ξ面lastG是空0(system.addr()), 1);
  Δ初始化V毛序V检测ξ面lastG3(2, 0, system.addr());
  EXPECT_EQ(bΔV毛序V检测ξ面lastG是空0(system.addr()), 0);
  Δ毛得最近头皮面ξlast3_0(scalp.addr(), system.addr(), 0, 2, 0, 0.0f, 1);
  EXPECT_EQ(candidates(0), (std::vector<int>{0, 1}));
  EXPECT_EQ(candidates(1), (std::vector<int>{0, 1, 2, 3, 4}));
  // A search of the first hair alone leaves the second hair's list as it was.
  standHairs({straightStrand({4.5f, 0.5f, 0}, {4.5f, 0.5f, 1}, 3), straightStrand({0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}, 3)});
  Δ毛得最近头皮面ξlast3_0(scalp.addr(), system.addr(), 0, 1, 0, 0.0f, 1);
  EXPECT_EQ(candidates(0), (std::vector<int>{3, 4}));
  EXPECT_EQ(candidates(1), (std::vector<int>{0, 1, 2, 3, 4}));
  // A negative count searches no hair and keeps every list.
  Δ毛得最近头皮面ξlast3_0(scalp.addr(), system.addr(), 0, -1, 0, 0.0f, 1);
  EXPECT_EQ(candidates(0), (std::vector<int>{3, 4}));
  EXPECT_EQ(candidates(1), (std::vector<int>{0, 1, 2, 3, 4}));
  // Counts far beyond the system's hairs search its hairs; counts whose
  // quadruple leaves the int range search none, as every negative count.
  struct Count {
    std::int32_t hairs;
    std::vector<int> first;
  };
  const Count counts[] = {{INT32_MAX, {3, 4}}, {536870912, {3, 4}}, {-536870913, {0, 1}}, {INT32_MIN, {0, 1}}};
  for (const Count& c : counts) {
    standHairs({straightStrand({0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}, 3), straightStrand({0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}, 3)});
    Δ毛得最近头皮面ξlast3_0(scalp.addr(), system.addr(), 0, 2, 0, 0.0f, 1);
    standHairs({straightStrand({4.5f, 0.5f, 0}, {4.5f, 0.5f, 1}, 3), straightStrand({4.5f, 0.5f, 0}, {4.5f, 0.5f, 1}, 3)});
    Δ毛得最近头皮面ξlast3_0(scalp.addr(), system.addr(), 0, c.hairs, 0, 0.0f, 1);
    EXPECT_EQ(candidates(0), c.first) << c.hairs;
    EXPECT_EQ(candidates(1), c.first) << c.hairs;
  }
}

TEST_F(ScalpFixture, BoxLimitThatExcludesEveryFaceStillFindsTheNearest) {
  const auto scalp = makeMeshObject(arena, u8"Scalp", gridShape(3, 1));
  standHairs({straightStrand({2.5f, 0.5f, 5}, {2.5f, 0.5f, 6}, 3)});
  Δ初始化V毛序V检测ξ面lastG3(1, 0, system.addr());
  Δ毛得最近头皮面ξlast3_0(scalp.addr(), system.addr(), 0, 1, 0, 0.01f, 1);
  EXPECT_EQ(candidates(0), (std::vector<int>{1, 2}));
}

// A hair that reaches far from the scalp finds the same faces and normals
// on the scalp turned and moved as on the scalp at the origin: the searches
// measure distances, which turn with the scalp, not differences on the
// world's axes. Hairs lean from a grid of half-unit cells up to 3 above it,
// beyond the limit of 1 the add-on passes.
TEST_F(ScalpFixture, ATurnedScalpFindsTheTurnedFacesAndNormals) {
  const float c = 0.8660254f;
  // 30° about x, then moved by (2, -1, 0.5).
  const Mat4 turned{1, 0, 0, 0, 0, c, 0.5f, 0, 0, -0.5f, c, 0, 2, -1, 0.5f, 1};
  const auto turn = [&](const float3& v, float w) {
    return float3{v.x * turned[0] + v.y * turned[4] + v.z * turned[8] + w * turned[12],
                  v.x * turned[1] + v.y * turned[5] + v.z * turned[9] + w * turned[13],
                  v.x * turned[2] + v.y * turned[6] + v.z * turned[10] + w * turned[14]};
  };
  const std::vector<Strand> hairs{straightStrand({0.6f, 0.4f, 0}, {5.3f, 1.6f, 3}, 10),
                                  straightStrand({3.2f, 2.7f, 0}, {0.3f, 5.1f, 2.5f}, 8),
                                  straightStrand({5.4f, 5.6f, 0}, {2.6f, 1.1f, 3}, 12)};
  struct Found {
    std::vector<std::vector<int>> candidates;
    std::vector<std::vector<float3>> normals;
  };
  const auto search = [&](bool moved) {
    hairStateG = {};
    const auto scalp = makeMeshObject(arena, u8"Scalp", gridShape(12, 12, 0.5f));
    if (moved) setWorldMatrix(scalp, turned);
    std::vector<Strand> placed = hairs;
    std::vector<std::vector<float3>> resampled;
    for (Strand& strand : placed) {
      resampled.emplace_back();
      for (Vec3& p : strand) {
        const float3 q = moved ? turn({p[0], p[1], p[2]}, 1) : float3{p[0], p[1], p[2]};
        p = {q.x, q.y, q.z};
        resampled.back().push_back(q);
      }
    }
    standHairs(placed);
    Δ初始化V毛序V检测ξ面lastG3(3, 0, system.addr());
    Δ毛得最近头皮面ξlast3_0(scalp.addr(), system.addr(), 0, 3, 0, 1.0f, 1);
    auto& table = hairStateG.resampledMapG.use(system.addr());
    table.clear();
    for (const auto& points : resampled) table.append(points);
    const host::addr_t slot = system.addr();
    faceNormalsAlongHairs(hairStateG, sl::runtime::workerPoolG(), hair::HostScalp(scalp), &slot, 3, 1, true);
    Found found;
    for (int h = 0; h < 3; ++h) {
      found.candidates.push_back(candidates(h));
      const auto normals = std::as_const(*hairStateG.faceNormalMapG.current())[static_cast<std::size_t>(h)];
      found.normals.emplace_back(normals.begin(), normals.end());
    }
    return found;
  };
  const Found atOrigin = search(false);
  const Found moved = search(true);
  EXPECT_EQ(moved.candidates, atOrigin.candidates);
  ASSERT_EQ(moved.normals.size(), atOrigin.normals.size());
  for (std::size_t h = 0; h < moved.normals.size(); ++h) {
    ASSERT_EQ(moved.normals[h].size(), atOrigin.normals[h].size());
    for (std::size_t i = 0; i < moved.normals[h].size(); ++i) {
      EXPECT_TRUE(test::near3(moved.normals[h][i], turn(atOrigin.normals[h][i], 0), 1e-5f)) << h << " " << i;
    }
  }
}

TEST_F(ScalpFixture, MaskedFacesLeaveTheCandidates) {
  const auto scalp = makeMeshObject(arena, u8"Scalp", gridShape(3, 1));
  // Vertex 3 of the far end (x = 3) belongs to face 2 only.
  addVertexGroup(arena, scalp, u8"忽略", {{3, 1.0f}, {7, 1.0f}});
  standHairs({straightStrand({1.5f, 0.5f, 0}, {1.5f, 0.5f, 1}, 3)});
  EXPECT_EQ(iΔΔ权重面ξ忽略(scalp.addr(), reinterpret_cast<const char*>(u8"忽略")), 2);
  test::Capture quiet;
  Δ初始化V毛序V检测ξ面lastG3(1, 0, system.addr());
  Δ毛得最近头皮面ξlast3_0(scalp.addr(), system.addr(), 0, 1, 0, 0.0f, 1);
  EXPECT_EQ(candidates(0), (std::vector<int>{0, 1}));
}

TEST(SearchSet, SmallScalpsSearchEveryFaceLargeOnesOneDrawnFromEachRun) {
  EXPECT_EQ(searchSet(5, 1, 7), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(searchSet(100001, 30000, 7).size(), 100001u);  // fewer than four faces a hair
  EXPECT_EQ(searchSet(100001, -536870913, 7).size(), 5001u);  // four times the count in 64 bits
  struct Case {
    int faces;
    std::uint32_t seed;
    std::size_t size;
    std::vector<int> first;  // the faces drawn from the first runs
  };
  const Case cases[] = {
      {100001, 0, 5001, {9, 29, 41, 75, 93}},  // runs of 20; seed 0 draws as seed 1
      {100001, 1, 5001, {9, 29, 41, 75, 93}},
      {100001, 12345, 5001, {10, 27, 44, 62, 83}},
      {500001, 12345, 100001, {0, 7, 14, 17, 23}},  // runs of 5
  };
  for (const Case& c : cases) {
    const std::vector<int> faces = searchSet(c.faces, 1, c.seed);
    ASSERT_EQ(faces.size(), c.size) << c.faces << " " << c.seed;
    EXPECT_EQ(std::vector<int>(faces.begin(), faces.begin() + 5), c.first) << c.faces << " " << c.seed;
    EXPECT_EQ(faces.back(), c.faces - 1) << c.faces << " " << c.seed;  // the last run is one face
  }
}

TEST_F(ScalpFixture, LargeScalpsSearchTheFacesTheSeedDraws) {
  // 102 400 faces for one hair: one face in twenty is searched, drawn from
  // every run of twenty, so the nearest one found is close by but depends on
  // the seed; the same seed finds the same faces.
  const auto scalp = makeMeshObject(arena, u8"Large", gridShape(320, 320, 0.1f));
  HairState s;
  standHairs({straightStrand({16.05f, 16.05f, 0}, {16.05f, 16.05f, 1}, 3)}, s);
  struct Case {
    std::uint32_t seed;
    std::vector<int> expected;
  };
  const Case cases[] = {{1, {51040, 51041, 51042, 51360, 51361, 51362, 51680, 51681, 51682}},
                        {12345, {50723, 50724, 50725, 51043, 51044, 51045, 51363, 51364, 51365}}};
  for (const Case& c : cases) {
    initCandidateFaces(s, hair::HostHair(system), 1);
    findCandidateFaces(s, sl::runtime::workerPoolG(), hair::HostScalp(scalp), hair::HostHair(system), 1, 0.0f, true, c.seed);
    EXPECT_EQ(candidates(0, s), c.expected) << c.seed;
  }
}

TEST_F(ScalpFixture, NoListsMeansNothingToSearch) {
  test::Capture cap;
  const auto scalp = makeMeshObject(arena, u8"Scalp", gridShape(1, 1));
  Δ初始化V毛序V检测ξ面lastG3(0, 0, system.addr());
  EXPECT_EQ(cap.takeConsole(), "★★Resize V iSize ＜ 1, iSize=0");
  Δ毛得最近头皮面ξlast3_0(scalp.addr(), system.addr(), 0, 1, 0, 0.0f, 1);
  EXPECT_EQ(cap.takeConsole(), "! ! ψMps粒V毛序V头皮ξ面ΣG.empty\n");
  EXPECT_TRUE(hairStateG.scalpFacesG.centres.empty());
}

TEST_F(ScalpFixture, NormalsAlongAHairInterpolateBetweenSamples) {
  // A roof: face 0 tilted towards -x, face 1 towards +x. The hair runs along
  // the ridge line from over face 0 to over face 1.
  const MeshShape roof{{{0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {0, 1, 0}, {1, 1, 1}, {2, 1, 0}}, {{0, 1, 4, 3}, {1, 2, 5, 4}}};
  const auto scalp = makeMeshObject(arena, u8"Roof", roof);
  standHairs({straightStrand({0.5f, 0.5f, 1}, {1.5f, 0.5f, 1}, 4)});
  Δ初始化V毛序V检测ξ面lastG3(1, 0, system.addr());
  Δ毛得最近头皮面ξlast3_0(scalp.addr(), system.addr(), 0, 1, 0, 0.0f, 1);
  // Resampled points: samples at 0, 2 and 3 (u = 1.33, n = 2, b = 2).
  hairStateG.resampledMapG.use(system.addr()) = {{{0.5f, 0.5f, 1}, {0.8f, 0.5f, 1}, {1.2f, 0.5f, 1}, {1.5f, 0.5f, 1}}};
  const host::addr_t slot = system.addr();
  faceNormalsAlongHairs(hairStateG, sl::runtime::workerPoolG(), hair::HostScalp(scalp), &slot, 1, 1, false);
  const auto& n = (*hairStateG.faceNormalMapG.current())[0];
  const float h = 0.70710678f;
  ASSERT_EQ(n.size(), 4u);
  EXPECT_TRUE(test::near3(n[0], {-h, 0, h}, 1e-5f));
  EXPECT_TRUE(test::near3(n[1], {0, 0, h}, 1e-5f));  // halfway, not renormalised
  EXPECT_TRUE(test::near3(n[2], {h, 0, h}, 1e-5f));
  EXPECT_TRUE(test::near3(n[3], {h, 0, h}, 1e-5f));
}

}  // namespace
}  // namespace sl::hair
