// Rows, columns and point budgets of the hairs of a system, through the
// exports in the add-on's call order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "diagnostics/report.h"
#include "exports/exports.h"
#include "exports/hair_state_instance.h"
#include "math/bezier.h"
#include "runtime/settings.h"
#include "support/host_builders.h"
#include "tests/support/capture.h"

namespace sl::hair {
namespace {
using namespace hostbuild;

// A scalp, a strip object holding the settings, and a hair system whose
// strands are given per test.
class HairCounts : public testing::Test {
 protected:
  void SetUp() override {
    Δ灬G();
    hairStateG = {};
    for (const char8_t* flag : {u8"bp毛发数变了", u8"bp面点数变了", u8"bp毛seg数变了", u8"bptwisted", u8"bp更新权",
                                u8"bp更新mat", u8"bpUV变了", u8"bp换了头皮", u8"bp不同激活毛发"}) {
      pp.addInt(flag, 0);
    }
    pp.addInt(u8"bp要子级", 0);
    pp.addInt(u8"ip毛发数", 0);
    pp.addInt(u8"iip毛点数Now", 6);
    pp.addInt(u8"bp分段数超过毛点", 0);
    pp.addInt(u8"iip分段数增加", 0);
    pp.addInt(u8"iip栋数", 3);
    pp.addInt(u8"ip减栋数", 0);
    pp.addInt(u8"bp夹角精减", 0);
    pp.addInt(u8"ip夹角精减fac", 170);
    pp.addFloat(u8"fp节偏移", 1.0f);
    pp.addInt(u8"iip曲点分段数", 4);
    pp.addFloat(u8"fp最长毛", 0.0f);
    pp.addInt(u8"bp三角形", 0);
    group = pp.ref().addr();
    setting(u"bp毛发数变了") = 1;
  }
  void TearDown() override { hairStateG = {}; }

  std::int32_t& setting(const char16_t* name) { return *idpInt(name, &group, {-1, nullptr, nullptr}); }

  // Loads the strands as the add-on does before counting.
  void load(const std::vector<Strand>& strands) {
    system = makeHairSystem(arena, strands);
    setting(u"ip毛发数") = static_cast<std::int32_t>(strands.size());
    Δinit状态发0(holder.addr(), system.addr());
    Δ〇G(system.addr());
    Δ凷V发(system.addr());
    fΔ创建粒子毛发1(holder.addr(), system.addr());
  }

  std::vector<int> rows() {
    count();
    std::vector<int> r;
    for (const auto& points : *hairStateG.resampledMapG.current()) r.push_back(static_cast<int>(points.size()));
    return r;
  }

  void count() {
    test::Capture quiet;
    Δ毛发点数面数2(scalp.addr(), holder.addr(), system.addr(), 0);
  }

  HostArena arena;
  Ref<host::Object> scalp = makeMeshObject(arena, u8"Scalp", gridShape(2, 2));
  Ref<host::Object> holder = makeMeshObject(arena, u8"Strips", {});
  IdProps pp = IdProps(arena, holder).addGroup(u8"pp毛发o");
  host::addr_t group = 0;
  Ref<host::ParticleSystem> system;
};

TEST_F(HairCounts, RowsScaleWithLengthAndStayWithinAvailablePoints) {
  // Lengths 4, 2 and 1 with 5, 5 and 2 keys; P = 6 points for the longest.
  load({straightStrand({0, 0, 0}, {0, 0, 4}, 5), straightStrand({1, 0, 0}, {1, 0, 2}, 5),
        straightStrand({2, 0, 0}, {2, 0, 1}, 2)});
  // v = 6, 3, 1: the longest is limited to its 5 points, the shortest raised to 2.
  EXPECT_EQ(rows(), (std::vector<int>{5, 3, 2}));
  setting(u"iip分段数增加") = 1;  // v = 7, 4, 2
  EXPECT_EQ(rows(), (std::vector<int>{5, 4, 2}));
  setting(u"iip毛点数Now") = 3;  // the longest gets P + A = 4
  EXPECT_EQ(rows(), (std::vector<int>{4, 2, 2}));
}

// Hairs of one length placed where their lengths round differently (a
// moved scalp does this) still get one row count: the longest gives exactly
// P, a rounding below it must not give P - 1.
TEST_F(HairCounts, HairsOfOneLengthGetOneRowCountWhereverTheyStand) {
  std::vector<Strand> strands;
  for (int i = 0; i < 40; ++i) {
    const float x = 0.1f + 0.37f * static_cast<float>(i), y = -0.25f + 0.013f * static_cast<float>(i);
    strands.push_back(straightStrand({x, y, 0.3f}, {x + 0.6f, y + 0.1f, 0.3f + 0.2f}, 7));
  }
  load(strands);
  const std::vector<int> r = rows();
  EXPECT_EQ(std::count(r.begin(), r.end(), r.front()), static_cast<long>(r.size()));
  EXPECT_EQ(r.front(), 6);
}

TEST_F(HairCounts, SinglePointHairKeepsItsOnePoint) {
  load({straightStrand({0, 0, 0}, {0, 0, 1}, 3), {{{1, 1, 0}}}});
  setting(u"iip分段数增加") = 3;
  EXPECT_EQ(rows(), (std::vector<int>{3, 1}));
}

TEST_F(HairCounts, CurvesMakeEverySegmentIntoSubdivisions) {
  load({straightStrand({0, 0, 0}, {0, 0, 4}, 5)});
  setting(u"bp分段数超过毛点") = 1;
  setting(u"iip毛点数Now") = 100;
  EXPECT_EQ(rows(), (std::vector<int>{17}));  // 4 segments of 4 samples and the root
  setting(u"iip曲点分段数") = 2;                // raised to the minimum of 4
  EXPECT_EQ(rows(), (std::vector<int>{17}));
}

// The fits made one hair at a time while resampling (all strands long
// enough), made before by the largest-point count, or made all first (a
// strand too short to fit lies among them, and its report comes before the
// resampling) resample every hair alike, bit for bit.
TEST_F(HairCounts, CurvesResampleAlikeHoweverTheFitsWereMade) {
  std::vector<Strand> strands;
  for (int i = 0; i < 150; ++i) {
    const float x = 0.05f * static_cast<float>(i), bend = 0.3f * std::sin(static_cast<float>(i));
    strands.push_back({{x, 0, 0}, {x + bend, 0.2f, 0.5f}, {x, bend, 1.0f + 0.01f * static_cast<float>(i)},
                       {x - bend, 0.1f, 1.4f}, {x, 0, 2}});
    if (i % 9 == 0) strands.back().resize(2);
  }
  enum class Made { whileResampling, byLargestCount, allFirst, fromOtherPoints };
  std::vector<std::vector<float3>> first;
  for (const Made made : {Made::whileResampling, Made::byLargestCount, Made::allFirst, Made::fromOtherPoints}) {
    SCOPED_TRACE(static_cast<int>(made));
    SetUp();
    std::vector<Strand> held = strands;
    if (made == Made::allFirst) held.push_back({{9, 9, 0}});
    load(held);
    setting(u"iip毛点数Now") = 14;
    setting(u"bp夹角精减") = 1;
    test::Capture cap;
    if (made == Made::byLargestCount) {
      setting(u"bp毛seg数变了") = 1;
      setting(u"iip毛点数Now") = 40;
      iΔ毛点数Max(holder.addr(), system.addr(), 0);
      ASSERT_EQ(setting(u"bp分段数超过毛点"), 1);
      ASSERT_EQ((*hairStateG.curveFitMapG.current())[1].sampleCount(), 17);
      setting(u"iip毛点数Now") = 14;
    } else {
      setting(u"bp分段数超过毛点") = 1;
    }
    if (made == Made::fromOtherPoints) {
      // Fits of the same counts left from other points (one moved: the
      // root, a middle one or the tip) must be made again.
      std::vector<卍贝兹>& fits = hairStateG.curveFitMapG.use(system.addr());
      fits.resize(strands.size());
      BezierFitter fitter(4);
      for (std::size_t h = 0; h < strands.size(); ++h) {
        std::vector<float3> moved;
        for (const Vec3& p : strands[h]) moved.push_back({p[0], p[1], p[2]});
        moved[(h % 3) * (moved.size() - 1) / 2].x += 0.25f;
        fitter.fit(fits[h], moved);
      }
    }
    Δ毛发点数面数2(scalp.addr(), holder.addr(), system.addr(), 0);
    const bool reported = std::ranges::any_of(cap.boxes(), [](const test::MessageBoxSeen& box) {
      return box.body.find("ii网点数") != std::string::npos;
    });
    EXPECT_EQ(reported, made == Made::allFirst);
    std::vector<std::vector<float3>> resampled;
    for (const auto& points : *hairStateG.resampledMapG.current()) resampled.emplace_back(points.begin(), points.end());
    ASSERT_GE(resampled.size(), strands.size());
    resampled.resize(strands.size());
    EXPECT_EQ(resampled[1].size(), 7u);  // fewer rows than its 17 samples
    if (first.empty()) {
      first = resampled;
    } else {
      for (std::size_t h = 0; h < strands.size(); ++h) {
        ASSERT_EQ(resampled[h].size(), first[h].size()) << h;
        EXPECT_EQ(std::memcmp(resampled[h].data(), first[h].data(), first[h].size() * sizeof(float3)), 0) << h;
      }
    }
    TearDown();
  }
}

TEST_F(HairCounts, NothingChangesWithoutAHairOrPointCountChange) {
  load({straightStrand({0, 0, 0}, {0, 0, 1}, 3)});
  setting(u"bp毛发数变了") = 0;
  count();
  EXPECT_EQ(hairStateG.stripKindMapG.current(), nullptr);
  EXPECT_EQ(hairStateG.resampledMapG.current(), nullptr);
  setting(u"bp面点数变了") = 1;
  count();
  EXPECT_NE(hairStateG.resampledMapG.current(), nullptr);
}

TEST_F(HairCounts, EveryTableEntryIsTracedAndEveryHairGetsItsKind) {
  load({straightStrand({0, 0, 0}, {0, 0, 1}, 3), straightStrand({1, 0, 0}, {1, 0, 1}, 3)});
  setting(u"bp三角形") = 1;
  test::Capture cap;
  Δ毛发点数面数2(scalp.addr(), holder.addr(), system.addr(), 0);
  const std::string trace = cap.takeConsole();
  EXPECT_TRUE(trace.starts_with("setdefaultT 0◆ 〔key =1〕 ----------------行:")) << trace;
  std::size_t lines = 0;
  for (char c : trace) lines += c == '\n';
  EXPECT_EQ(lines, 3u);
  EXPECT_EQ(*hairStateG.stripKindMapG.current(), (std::vector<int>{3, 3}));
  EXPECT_EQ(*hairStateG.uvHalfMapG.current(), (std::vector<float>{0.495f, 0.495f}));
  卍Bool& closed = *hairStateG.triangleFlagMapG.current();
  ASSERT_EQ(closed.size(), 2);
  EXPECT_EQ(closed[0], 1);
  EXPECT_EQ(closed[1], 1);
}

struct ColumnCase {
  float weight;
  int columns;
  friend void PrintTo(const ColumnCase& c, std::ostream* os) { *os << "weight " << c.weight; }
};

class HairColumns : public HairCounts, public testing::WithParamInterface<ColumnCase> {};

TEST_P(HairColumns, ColumnWeightChoosesOneToFourColumns) {
  // A one-vertex scalp gives every hair that vertex's weight.
  scalp = makeMeshObject(arena, u8"Point", MeshShape{{{0, 0, 0}}, {}});
  addVertexGroup(arena, scalp, u8"栋", {{0, GetParam().weight}});
  pp.addString(u8"sp权栋", u8"栋");
  load({straightStrand({0, 0, 0}, {0, 0, 1}, 3)});
  count();
  EXPECT_EQ(*hairStateG.stripKindMapG.current(), std::vector<int>{GetParam().columns});
  EXPECT_TRUE(hairStateG.hasColumnWeights);
}

INSTANTIATE_TEST_SUITE_P(Weights, HairColumns,
                         testing::Values(ColumnCase{0.25f, 1}, ColumnCase{0.26f, 2}, ColumnCase{0.5f, 2},
                                         ColumnCase{0.75f, 3}, ColumnCase{1.0f, 4}, ColumnCase{1.7f, 4},
                                         // weight 0 is one column too, not "iip栋数" (3)
                                         ColumnCase{0.0f, 1}, ColumnCase{-0.5f, 1}));

TEST_F(HairCounts, MaxPointsAdoptedIntoTheCurrentCount) {
  load({straightStrand({0, 0, 0}, {0, 0, 1}, 5), straightStrand({1, 0, 0}, {1, 0, 1}, 7),
        straightStrand({2, 0, 0}, {2, 0, 1}, 3)});
  EXPECT_EQ(iΔ毛点数Max(holder.addr(), system.addr(), 1), 7);
  EXPECT_EQ(setting(u"iip毛点数Now"), 7);
}

// The count adopted is written within the setting's range, so that its
// next read takes it as it stands, without a range line.
TEST_F(HairCounts, AdoptedCountStaysWithinItsRange) {
  struct Case {
    int keys;
    std::int32_t adopted;
  };
  for (const Case c : {Case{2, 2}, Case{1001, 1000}, Case{1200, 1000}, Case{500, 500}}) {
    load({straightStrand({0, 0, 0}, {0, 0, 1}, c.keys)});
    test::Capture cap;
    EXPECT_EQ(iΔ毛点数Max(holder.addr(), system.addr(), 1), c.keys) << c.keys;
    EXPECT_EQ(setting(u"iip毛点数Now"), c.adopted) << c.keys;
    iΔ毛点数Max(holder.addr(), system.addr(), 0);
    EXPECT_THAT(cap.takeConsole(), testing::Not(testing::HasSubstr("越界"))) << c.keys;
  }
}

TEST_F(HairCounts, SegmentChangeFitsCurvesAndLowersTheCountToTheBudget) {
  load({straightStrand({0, 0, 0}, {0, 0, 1}, 5), straightStrand({1, 0, 0}, {1, 0, 1}, 7)});
  setting(u"bp毛seg数变了") = 1;
  setting(u"iip毛点数Now") = 50;
  test::Capture quiet;
  EXPECT_EQ(iΔ毛点数Max(holder.addr(), system.addr(), 0), 7);
  EXPECT_EQ(setting(u"bp分段数超过毛点"), 1);
  EXPECT_EQ(setting(u"iip毛点数Now"), 28);  // 7 points times 4 subdivisions
  ASSERT_NE(hairStateG.curveFitMapG.current(), nullptr);
  ASSERT_EQ(hairStateG.curveFitMapG.current()->size(), 2u);
  EXPECT_EQ((*hairStateG.curveFitMapG.current())[0].sampleCount(), 17);
  EXPECT_EQ((*hairStateG.curveFitMapG.current())[1].sampleCount(), 25);
}

TEST_F(HairCounts, ChildrenWithoutLoadedHairGiveMinusTwo) {
  system = makeHairSystem(arena, {straightStrand({0, 0, 0}, {0, 0, 1}, 3)});
  addChildPaths(arena, system, {straightStrand({0, 0, 0}, {0, 0, 1}, 4)});
  setting(u"bp要子级") = 1;
  Δinit状态发0(holder.addr(), system.addr());
  test::Capture cap;
  EXPECT_EQ(iΔ毛点数Max(holder.addr(), system.addr(), 0), -2);
  EXPECT_EQ(cap.takeConsole(), "!!!! NO childcache you must UNHIDE the particle modifer \n");
  Δ凷V发(system.addr());
  EXPECT_EQ(iΔ毛点数Max(holder.addr(), system.addr(), 1), 3);
  EXPECT_EQ(*hairStateG.budgetMapG.current(), 4);  // raised by the child paths
}

constexpr int kIntMax = std::numeric_limits<int>::max();

struct HairCountCase {
  bool withChildren;
  int held;  // the strands the system holds for the count
  friend void PrintTo(const HairCountCase& c, std::ostream* os) { *os << (c.withChildren ? "children" : "parents"); }
};

class HairCountClamp : public HairCounts, public testing::WithParamInterface<HairCountCase> {};

// A hair count beyond what the system holds would size every per-hair table
// to it before any hair is looked at.
TEST_P(HairCountClamp, AHairCountAboveTheSystemsHairsIsHeldToThem) {
  load({straightStrand({0, 0, 0}, {0, 0, 1}, 3), straightStrand({1, 0, 0}, {1, 0, 1}, 3)});
  addChildPaths(arena, system, {straightStrand({0, 0, 0}, {0, 0, 1}, 4), straightStrand({1, 0, 0}, {1, 0, 1}, 4),
                                straightStrand({2, 0, 0}, {2, 0, 1}, 4)});
  setting(u"bp要子级") = GetParam().withChildren ? 1 : 0;
  Δ凷V发(system.addr());
  fΔ创建粒子毛发1(holder.addr(), system.addr());
  setting(u"ip毛发数") = kIntMax;
  test::Capture cap;
  Δ毛发点数面数2(scalp.addr(), holder.addr(), system.addr(), 0);
  const auto held = static_cast<std::size_t>(GetParam().held);
  EXPECT_NE(cap.console().find("★ip毛发数 ＞ psys毛数 :ip毛发数= 2147483647, psys毛数= " + std::to_string(held) + "\n"),
            std::string::npos)
      << cap.console();
  EXPECT_EQ(hairStateG.stripKindMapG.current()->size(), held);
  EXPECT_EQ(hairStateG.uvHalfMapG.current()->size(), held);
  EXPECT_EQ(hairStateG.triangleFlagMapG.current()->size(), GetParam().held);
  EXPECT_EQ(hairStateG.resampledMapG.current()->size(), held);
  EXPECT_EQ(hairStateG.angleListMapG.current()->size(), held);
  EXPECT_EQ(hairStateG.resampledMapG.current()->back().size(), GetParam().withChildren ? 4u : 3u);
}

INSTANTIATE_TEST_SUITE_P(Strands, HairCountClamp, testing::Values(HairCountCase{false, 2}, HairCountCase{true, 3}));

TEST_F(HairCounts, AHairCountWithinTheSystemIsTakenAsItIs) {
  load({straightStrand({0, 0, 0}, {0, 0, 1}, 3), straightStrand({1, 0, 0}, {1, 0, 1}, 3)});
  setting(u"ip毛发数") = 1;
  test::Capture cap;
  Δ毛发点数面数2(scalp.addr(), holder.addr(), system.addr(), 0);
  EXPECT_EQ(cap.console().find("★ip毛发数"), std::string::npos);
  EXPECT_EQ(hairStateG.stripKindMapG.current()->size(), 1u);
}

// Int settings at the ends of their range: the counts they feed saturate
// instead of wrapping round.
TEST_F(HairCounts, ExtremeIntSettingsSaturateTheCounts) {
  load({straightStrand({0, 0, 0}, {0, 0, 4}, 5)});
  setting(u"iip分段数增加") = kIntMax;  // P + A rows, limited by the 5 points
  EXPECT_EQ(rows(), std::vector<int>{5});
  setting(u"iip分段数增加") = std::numeric_limits<int>::min();  // below 2 rows: 2
  EXPECT_EQ(rows(), std::vector<int>{2});

  // Seven keys times a huge subdivision count: the count is read as its
  // bound, 32, and the budget stays above the current count instead of
  // lowering it.
  load({straightStrand({0, 0, 0}, {0, 0, 1}, 7)});
  setting(u"bp毛seg数变了") = 1;
  setting(u"iip毛点数Now") = 5;
  setting(u"iip曲点分段数") = 1 << 30;
  EXPECT_EQ(iΔ毛点数Max(holder.addr(), system.addr(), 0), 7);
  EXPECT_EQ(*hairStateG.budgetMapG.current(), 7 * 32);
  EXPECT_EQ(setting(u"iip毛点数Now"), 5);
}

TEST_F(HairCounts, AnExtremeColumnOffsetSaturates) {
  scalp = makeMeshObject(arena, u8"Point", MeshShape{{{0, 0, 0}}, {}});
  addVertexGroup(arena, scalp, u8"栋", {{0, 1.0f}});
  pp.addString(u8"sp权栋", u8"栋");
  load({straightStrand({0, 0, 0}, {0, 0, 1}, 3)});
  setting(u"ip减栋数") = kIntMax;  // read as its bound 0: weight 1 gives four columns
  count();
  EXPECT_EQ(*hairStateG.stripKindMapG.current(), std::vector<int>{4});
  setting(u"ip减栋数") = std::numeric_limits<int>::min();  // at least one column
  count();
  EXPECT_EQ(*hairStateG.stripKindMapG.current(), std::vector<int>{1});
}

}  // namespace
}  // namespace sl::hair
