// Hair weights: the distance normaliser, the nearest-vertex search, the
// three weight exports and the face-ignore mask.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "hair/search/nearest_vertices.h"
#include "hair/weights/distance_weights.h"
#include "hair/weights/hair_weights.h"
#include "runtime/settings.h"
#include "support/guarded_memory.h"
#include "tests/hair/hair_fixture.h"

namespace sl::test {
namespace {
using hair::hairStateG;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

// ---- Normaliser

struct NormaliserCase {
  const char* name;
  std::vector<float> distances;
  int power;
  std::vector<float> expected;

  friend void PrintTo(const NormaliserCase& c, std::ostream* os) { *os << c.name; }
};

class DistanceWeights : public testing::TestWithParam<NormaliserCase> {};

TEST_P(DistanceWeights, NearerWeighsMoreAndTheFarthestNothing) {
  const NormaliserCase& c = GetParam();
  std::vector<float> weights(c.distances.size(), -1.0f);
  hair::inverseDistanceWeights(c.distances, c.power, weights);
  EXPECT_THAT(weights, Pointwise(FloatNear(1e-5f), c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DistanceWeights,
    testing::Values(NormaliserCase{"one", {2.0f}, 1, {1.0f}},
                    // shares 0.25 and 0.75, inverted 4 and 4/3, shifted: all to the nearer
                    NormaliserCase{"one_and_three", {1.0f, 3.0f}, 1, {1.0f, 0.0f}},
                    // squared shares 0.1 and 0.9, inverted 10 and 10/9
                    NormaliserCase{"squared", {1.0f, 3.0f}, 2, {1.0f, 0.0f}},
                    // shares 1/6, 2/6 and 3/6, inverted 6, 3 and 2, shifted 4, 1 and 0 of 5
                    NormaliserCase{"three", {1.0f, 2.0f, 3.0f}, 1, {0.8f, 0.2f, 0.0f}},
                    // shares 1/8, 1/8, 2/8 and 4/8, inverted 8, 8, 4 and 2, shifted 6, 6, 2 and 0 of 14
                    NormaliserCase{"four", {1.0f, 1.0f, 2.0f, 4.0f}, 1, {3.0f / 7, 3.0f / 7, 1.0f / 7, 0.0f}},
                    // a share of 0 inverts at the 1e-5 floor
                    NormaliserCase{"on_a_vertex", {0.0f, 2.0f}, 1, {1.0f, 0.0f}},
                    // equal shares: every vertex is the farthest, and they share equally
                    NormaliserCase{"all_on_the_root", {0.0f, 0.0f, 0.0f}, 1, {1.0f / 3, 1.0f / 3, 1.0f / 3}},
                    NormaliserCase{"all_alike", {2.0f, 2.0f, 2.0f, 2.0f}, 2, {0.25f, 0.25f, 0.25f, 0.25f}}),
    [](const testing::TestParamInfo<NormaliserCase>& param) { return std::string(param.param.name); });

// ---- Nearest vertices

std::vector<int> nearestIndices(const float3& p, const std::vector<float3>& positions, std::size_t k,
                                float limit = -1.0f) {
  std::array<hair::NearVertex, 4> out{};
  const int kept = hair::nearestVertices(p, positions, limit, std::span(out.data(), k));
  std::vector<int> indices;
  for (int i = 0; i < kept; ++i) indices.push_back(out[static_cast<std::size_t>(i)].index);
  return indices;
}

TEST(NearestVertices, EarlierVertexWinsATie) {
  using testing::UnorderedElementsAre;
  const std::vector<float3> ring = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
  EXPECT_THAT(nearestIndices({0, 0, 0}, ring, 1), ElementsAre(0));
  EXPECT_THAT(nearestIndices({0, 0, 0}, ring, 2), UnorderedElementsAre(0, 1));
  // A strictly nearer vertex replaces the later of two equally far ones.
  const std::vector<float3> closing = {{3, 0, 0}, {0, 3, 0}, {0, 0, 1}};
  EXPECT_THAT(nearestIndices({0, 0, 0}, closing, 2), UnorderedElementsAre(0, 2));
}

TEST(NearestVertices, KeepsTheKNearestAndSkipsOutsideTheLimit) {
  using testing::UnorderedElementsAre;
  const std::vector<float3> row = {{5, 0, 0}, {1, 0, 0}, {4, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  EXPECT_THAT(nearestIndices({0, 0, 0}, row, 3), UnorderedElementsAre(1, 3, 4));
  EXPECT_THAT(nearestIndices({0, 0, 0}, row, 4, 2.5f), UnorderedElementsAre(1, 3));
  EXPECT_TRUE(nearestIndices({0, 0, 0}, {}, 4).empty());
}

// ---- Weight exports

using WeightExport = void (*)(std::uint64_t, std::uint64_t, std::uint64_t, std::int32_t);
using WeightTable = hair::SystemTable<std::vector<float>> hair::HairState::*;

class HairWeights : public HairTest {
 protected:
  // A scalp of loose vertices with their weights in the group "权".
  Ref<host::Object> scalpOf(const std::vector<Vec3>& positions, const std::vector<float>& weights) {
    const auto scalp = makeMeshObject(arena, u8"头皮", {positions, {}});
    std::vector<VertexWeight> members;
    for (std::size_t v = 0; v < weights.size(); ++v) members.push_back({static_cast<std::uint32_t>(v), weights[v]});
    addVertexGroup(arena, scalp, u8"权", members);
    return scalp;
  }

  // A loaded system of hairs standing on the roots.
  Ref<host::ParticleSystem> hairsAt(const std::vector<Vec3>& roots) {
    std::vector<Strand> hairs;
    for (const Vec3& r : roots) hairs.push_back(straightStrand(r, {r[0], r[1], r[2] + 1}, 2));
    const auto system = makeHairSystem(arena, hairs);
    Δ凷V发(u64(system));
    return system;
  }

  std::vector<float>* segmentWeights(Ref<host::ParticleSystem> system) {
    return hairStateG.weightMapG.find(system.addr());
  }
};

struct MapperCase {
  const char* name;
  std::vector<Vec3> scalp;
  std::vector<float> weights;
  Vec3 root;
  int power;
  float expected;

  friend void PrintTo(const MapperCase& c, std::ostream* os) { *os << c.name; }
};

class WeightMapper : public HairWeights, public testing::WithParamInterface<MapperCase> {};

TEST_P(WeightMapper, HairTakesTheBlendOfItsNearestVertices) {
  const MapperCase& c = GetParam();
  settings.addString(u8"sp权seg", u8"权");
  const auto scalp = scalpOf(c.scalp, c.weights);
  const auto system = hairsAt({c.root});
  ΔΔ毛发权seg(u64(scalp), u64(holder), u64(system), c.power);
  ASSERT_NE(segmentWeights(system), nullptr);
  EXPECT_EQ(hairStateG.weightMapG.current(), segmentWeights(system));
  EXPECT_THAT(*segmentWeights(system), ElementsAre(FloatNear(c.expected, 1e-5f)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WeightMapper,
    testing::Values(
        // Distances 1 and 3 blend 1 and 0: the nearer vertex's weight.
        MapperCase{"one_and_three", {{0, 0, 0}, {4, 0, 0}}, {0.8f, 0.2f}, {1, 0, 0}, 1, 0.8f},
        MapperCase{"squared", {{0, 0, 0}, {4, 0, 0}}, {0.8f, 0.2f}, {1, 0, 0}, 2, 0.8f},
        // k = 3: distances 1, 2, 3 blend 0.8, 0.2 and 0.
        MapperCase{"three_vertices", {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {1, 0.5f, 0}, {0, 0, 0}, 1, 0.9f},
        // A field of one weight gives that weight.
        MapperCase{"three_alike", {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {0.6f, 0.6f, 0.6f}, {0, 0, 0}, 1, 0.6f},
        // k = 4 of five: distances 1 to 4, all of weight 1.
        MapperCase{"four_of_five",
                   {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}},
                   {1, 1, 1, 1, 1},
                   {0, 0, 0},
                   1,
                   1.0f},
        MapperCase{"one_vertex", {{3, 3, 3}}, {0.7f}, {-5, 2, 0}, 2, 0.7f},
        // The fourth and fifth vertex tie at 3: the scan, built for this root,
        // chooses; the fourth blends 0 either way: shares 1/7, 1/7, 2/7 and
        // 3/7 blend 4/9, 4/9 and 1/9 of the weights 0.5, 0.5 and 0.2.
        MapperCase{"tie_at_the_fourth",
                   {{1, 0, 0}, {-1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {-3, 0, 0}},
                   {0.5f, 0.5f, 0.2f, 1, 1},
                   {0, 0, 0},
                   1,
                   4.2f / 9}),
    [](const testing::TestParamInfo<MapperCase>& param) { return std::string(param.param.name); });

TEST_F(HairWeights, TranslatedScalpIsComparedInWorldSpace) {
  settings.addString(u8"sp权seg", u8"权");
  const auto scalp = scalpOf({{0, 0, 0}, {4, 0, 0}}, {0.8f, 0.2f});
  setWorldMatrix(scalp, translation({10, 0, 0}));
  const auto system = hairsAt({{11, 0, 0}});
  ΔΔ毛发权seg(u64(scalp), u64(holder), u64(system), 1);
  EXPECT_THAT(*segmentWeights(system), ElementsAre(FloatNear(0.8f, 1e-5f)));
}

// A limit (the close-hair removal passes its prefilter distance) leaves out
// the vertices beyond it, but a root with none within takes its nearest
// vertices all the same, so a keep group keeps hairs far from any vertex.
TEST_F(HairWeights, ARootWithNoVertexWithinTheLimitTakesItsNearest) {
  const auto scalp = scalpOf({{0, 0, 0}, {4, 0, 0}}, {0.9f, 0.2f});
  const auto system = hairsAt({{0, 0, 2}, {0.1f, 0, 0}, {3.9f, 0, 0}});
  std::vector<float> weights;
  hair::mapWeightsOntoHairs(hairStateG, hair::HostScalp(scalp), hair::HostHair(system), reinterpret_cast<const char*>(u8"权"), 1, false, 0.5f,
                            &weights);
  EXPECT_THAT(weights, ElementsAre(FloatNear(0.9f, 1e-5f), FloatNear(0.9f, 1e-5f), FloatNear(0.2f, 1e-5f)));
}

// Without a limit the roots weigh as within a limit that keeps every
// vertex, bit for bit: on the scalp, beside it, in its hollow and far off
// (the last two searched another way), with ties among the vertices.
TEST_F(HairWeights, EveryRootWeighsAsWithinALimitThatKeepsAll) {
  std::vector<Vec3> positions;
  std::vector<float> painted;
  for (int ring = 0; ring < 12; ++ring) {
    for (int step = 0; step < 40; ++step) {
      const float up = 1.5f * static_cast<float>(ring) / 11.0f, around = 6.2831853f * static_cast<float>(step) / 40.0f;
      positions.push_back({std::cos(up) * std::cos(around), std::cos(up) * std::sin(around), std::sin(up)});
      painted.push_back(static_cast<float>((ring * 7 + step * 3) % 10) / 9.0f);
    }
  }
  const auto scalp = scalpOf(positions, painted);
  std::vector<Vec3> roots = {{0, 0, 0}, {1.02f, 0, 0}};
  for (int i = 0; i < 40; ++i) {
    const float a = 0.7f * static_cast<float>(i), s = static_cast<float>(i % 5);
    roots.push_back({0.1f * std::cos(a) * s, 0.1f * std::sin(a) * s, 0.05f * s});          // in the hollow
    roots.push_back({(20 + s) * std::cos(a), (20 + s) * std::sin(a), 3.0f * s - 6.0f});  // far off
  }
  for (std::size_t v = 0; v < positions.size(); v += 7) {
    roots.push_back(positions[v]);
    roots.push_back({positions[v][0] * 1.01f, positions[v][1] * 0.99f, positions[v][2] + 0.003f});
  }
  const auto system = hairsAt(roots);
  std::vector<float> unlimited, limited;
  for (auto [limit, weights] : {std::pair{-1.0f, &unlimited}, std::pair{1e30f, &limited}}) {
    hair::mapWeightsOntoHairs(hairStateG, hair::HostScalp(scalp), hair::HostHair(system), reinterpret_cast<const char*>(u8"权"), 2, false, limit,
                              weights);
  }
  ASSERT_EQ(unlimited.size(), roots.size());
  for (std::size_t h = 0; h < roots.size(); ++h) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(unlimited[h]), std::bit_cast<std::uint32_t>(limited[h])) << h;
  }
}

// The limit is a distance, which turns with the scalp: a vertex within 1 on
// every axis but farther than 1 away takes no part, as on a turned scalp.
TEST_F(HairWeights, TheLimitIsADistanceFromTheRoot) {
  const auto scalp = scalpOf({{0.5f, 0, 0}, {0, 0.6f, 0}, {0.9f, 0.9f, 0}, {1.1f, 0, 0}}, {0.2f, 0.8f, 1.0f, 0.6f});
  const auto system = hairsAt({{0, 0, 0}});
  std::vector<float> weights;
  hair::mapWeightsOntoHairs(hairStateG, hair::HostScalp(scalp), hair::HostHair(system), reinterpret_cast<const char*>(u8"权"), 1, false, 1.0f,
                            &weights);
  // The two within 1 blend 1 and 0.
  EXPECT_THAT(weights, ElementsAre(FloatNear(0.2f, 1e-5f)));
}

TEST_F(HairWeights, EveryHairGetsAnEntryAndShortHairsKeepTheirs) {
  settings.addString(u8"sp权seg", u8"权");
  const auto scalp = scalpOf({{0, 0, 0}, {4, 0, 0}}, {0.8f, 0.2f});
  const auto system = makeHairSystem(
      arena, {straightStrand({1, 0, 0}, {1, 0, 1}, 2), {{3, 0, 0}}, straightStrand({3, 0, 0}, {3, 0, 1}, 4)});
  Δ凷V发(u64(system));
  hairStateG.weightMapG.use(system.addr()) = {9.0f, 9.0f};
  ΔΔ毛发权seg(u64(scalp), u64(holder), u64(system), 1);
  // The one-point hair keeps its 9; the hair at 3 takes the nearer 0.2.
  EXPECT_THAT(*segmentWeights(system), ElementsAre(FloatNear(0.8f, 1e-5f), 9.0f, FloatNear(0.2f, 1e-5f)));
}

TEST_F(HairWeights, EachExportFillsItsOwnTable) {
  struct Case {
    WeightExport run;
    std::u8string_view setting;
    WeightTable table;
  };
  const Case cases[] = {{ΔΔ毛发权seg, u8"sp权seg", &hair::HairState::weightMapG},
                        {ΔΔ毛发权栋数, u8"sp权栋", &hair::HairState::columnWeightMapG},
                        {ΔΔ毛发权三角形, u8"sp权三角形", &hair::HairState::triangleWeightMapG}};
  const auto scalp = scalpOf({{0, 0, 0}, {4, 0, 0}}, {0.8f, 0.2f});
  for (const Case& c : cases) {
    hairStateG = hair::HairState();
    const auto owner = makeMeshObject(arena, u8"Strips", {});
    IdProps(arena, owner).addGroup(u8"pp毛发o").addString(c.setting, u8"权");
    const auto system = hairsAt({{1, 0, 0}});
    c.run(u64(scalp), u64(owner), u64(system), 1);
    for (const Case& other : cases) {
      auto& table = hairStateG.*other.table;
      if (other.table == c.table) {
        ASSERT_NE(table.current(), nullptr);
        EXPECT_THAT(*table.current(), ElementsAre(FloatNear(0.8f, 1e-5f)));
      } else {
        EXPECT_TRUE(table.empty());
      }
    }
  }
}

TEST_F(HairWeights, WithoutAGroupNameNothingIsComputed) {
  const auto scalp = scalpOf({{0, 0, 0}, {4, 0, 0}}, {0.8f, 0.2f});
  const auto system = hairsAt({{1, 0, 0}});
  const auto emptyName = makeMeshObject(arena, u8"Strips", {});
  IdProps(arena, emptyName).addGroup(u8"pp毛发o").addString(u8"sp权seg", u8"");
  const auto noGroup = makeMeshObject(arena, u8"Bare", {});
  for (const auto owner : {holder, emptyName, noGroup}) {
    hairStateG.weightMapG.use(0x10);  // some other system's entry is current
    hairStateG.vertexWeightsG = {7.0f};
    ΔΔ毛发权seg(u64(scalp), u64(owner), u64(system), 1);
    EXPECT_EQ(hairStateG.weightMapG.current(), nullptr);
    EXPECT_EQ(segmentWeights(system), nullptr);
    EXPECT_EQ(hairStateG.vertexWeightsG, std::vector<float>(2, 0.0f));
  }
}

TEST_F(HairWeights, GroupMissingOnTheScalpLeavesTheResultAlone) {
  settings.addString(u8"sp权seg", u8"权");
  settings.addString(u8"sp权栋", u8"无");
  const auto scalp = scalpOf({{0, 0, 0}, {4, 0, 0}}, {0.8f, 0.2f});
  const auto system = hairsAt({{1, 0, 0}});
  ΔΔ毛发权seg(u64(scalp), u64(holder), u64(system), 1);
  // The columns' group is not on the scalp: the segment group's weights,
  // still in the shared sequence, must not be taken for it.
  ΔΔ毛发权栋数(u64(scalp), u64(holder), u64(system), 1);
  const std::vector<float>* columns = hairStateG.columnWeightMapG.current();
  ASSERT_NE(columns, nullptr);
  EXPECT_TRUE(columns->empty());
  EXPECT_EQ(hairStateG.vertexWeightsG, std::vector<float>(2, 0.0f));
  EXPECT_THAT(*segmentWeights(system), ElementsAre(FloatNear(0.8f, 1e-5f)));
}

TEST_F(HairWeights, ChildrenOnlyWhenAskedAndPresent) {
  struct Case {
    std::int32_t wantChildren;  // kMissingInt: the setting is absent
    bool hasChildren;
    std::vector<float> expected;
  };
  // Parents stand on the heavy vertex, children on the light one.
  const Case cases[] = {
      {1, true, {0.0f, 0.0f}}, {kMissingInt, true, {0.0f, 0.0f}}, {0, true, {1.0f}}, {1, false, {1.0f}}};
  const auto scalp = scalpOf({{0, 0, 0}, {4, 0, 0}}, {1.0f, 0.0f});
  for (const Case& c : cases) {
    const auto owner = makeMeshObject(arena, u8"Strips", {});
    const IdProps group = IdProps(arena, owner).addGroup(u8"pp毛发o");
    group.addString(u8"sp权seg", u8"权");
    if (c.wantChildren != kMissingInt) group.addInt(u8"bp要子级", c.wantChildren);
    const auto system = makeHairSystem(arena, {straightStrand({0, 0, 0}, {0, 0, 1}, 2)});
    if (c.hasChildren) {
      addChildPaths(arena, system, {straightStrand({4, 0, 0}, {4, 0, 1}, 2), straightStrand({4, 0, 0}, {4, 0, 1}, 3)});
    }
    Δ凷V发(u64(system));
    ΔΔ毛发权seg(u64(scalp), u64(owner), u64(system), 1);
    EXPECT_THAT(*segmentWeights(system), Pointwise(FloatNear(1e-4f), c.expected)) << c.wantChildren;
  }
}

// ---- Face-ignore mask

class FaceIgnoreMask : public HairTest {
 protected:
  void SetUp() override {
    addVertexGroup(arena, scalp, u8"忽略", {{0, 0.5f}, {1, 0.9f}, {2, 0.2f}});
    addVertexGroup(arena, scalp, u8"低", {{1, 0.2f}, {5, 0.1f}});
  }

  std::vector<int> flags() {
    std::vector<int> out;
    for (int f = 0; f < hairStateG.faceIgnoreMaskG.size(); ++f) out.push_back(hairStateG.faceIgnoreMaskG[f]);
    return out;
  }

  // Three quads in a row: vertex 0 is on face 0, vertex 1 on faces 0 and 1.
  Ref<host::Object> scalp = makeMeshObject(arena, u8"头皮", gridShape(3, 1));
};

TEST_F(FaceIgnoreMask, MarksEveryFaceAroundAHeavyVertexOncePerVertex) {
  EXPECT_EQ(iΔΔ权重面ξ忽略(u64(scalp), SL_U8("忽略")), 3);
  EXPECT_THAT(flags(), ElementsAre(1, 1, 0));
  EXPECT_TRUE(hairStateG.faceIgnoreQualifiedG);
}

TEST_F(FaceIgnoreMask, GroupQualifyingNothingClearsTheMask) {
  for (const char* group : {SL_U8("低"), SL_U8("无")}) {
    ASSERT_EQ(iΔΔ权重面ξ忽略(u64(scalp), SL_U8("忽略")), 3);
    EXPECT_EQ(iΔΔ权重面ξ忽略(u64(scalp), group), 0) << group;
    EXPECT_THAT(flags(), ElementsAre(0, 0, 0));
    EXPECT_FALSE(hairStateG.faceIgnoreQualifiedG);
  }
}

TEST_F(FaceIgnoreMask, MissingNameGivesMinusOne) {
  for (const char* group : {static_cast<const char*>(nullptr), ""}) {
    EXPECT_EQ(iΔΔ权重面ξ忽略(u64(scalp), group), -1);
    EXPECT_EQ(cap.takeConsole(), "!!! c组名忽略=Ψ0 =0\n");
  }
}

// Group names are read within their 64-byte room: a group whose name field
// holds no terminator, and a caller's name as long as the room, against a
// no-access page.
TEST_F(FaceIgnoreMask, NamesAreReadWithinTheirRoom) {
  const int unterminated = addVertexGroup(arena, scalp, u8"x", {{3, 0.9f}});
  Ref<host::bDeformGroup> group(host::vertexGroupsOf(scalp).first);
  for (int g = 0; g < unterminated; ++g) group = Ref<host::bDeformGroup>(group.get(F::bDeformGroup::next));
  std::memset(group.ptr(F::bDeformGroup::name), 'n', 64);

  EXPECT_EQ(iΔΔ权重面ξ忽略(u64(scalp), SL_U8("忽略")), 3);
  GuardedMemory full(64, 'n');
  EXPECT_EQ(iΔΔ权重面ξ忽略(u64(scalp), full.bytes()), 0);
  EXPECT_THAT(flags(), ElementsAre(0, 0, 0));
}

}  // namespace
}  // namespace sl::test
