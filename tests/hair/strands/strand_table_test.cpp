// The strand point and length tables, the longest hair written back to the
// settings, and the point count of one loaded strand.
#include "hair/strands/strand_table.h"
#include "tests/hair/hair_fixture.h"

namespace sl::test {
namespace {
using hair::hairStateG;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FloatEq;

// Builds hair systems in an arena, runs the table build on them, and compares the returned longest
// length with the point and length tables kept in the global hair state. The tables are keyed by
// the address of the particle system, so a test must build a system before it reads its entries.
// Later tests load a system first, because child paths and single-strand point counts are read
// from loaded hairs. The last one marks hairs for removal from a bare list of points, without any
// host system.
class StrandTable : public HairTest {
 protected:
  float build(Ref<host::Object> owner, Ref<host::ParticleSystem> system) {
    return fΔ创建粒子毛发1(u64(owner), u64(system));
  }
  const hair::PerHairPoints& points(Ref<host::ParticleSystem> system) {
    // The result of find is dereferenced unchecked, so the system must already have an entry, even
    // an empty one.
    return *hairStateG.strandPointMapG.find(system.addr());
  }
  const std::vector<float>& lengths(Ref<host::ParticleSystem> system) {
    return *hairStateG.strandLengthMapG.find(system.addr());
  }

  // Hairs of lengths 1, 4 and 2.
  const std::vector<Strand> hairs = {straightStrand({0, 0, 0}, {0, 0, 1}, 2),
                                     straightStrand({1, 0, 0}, {1, 0, 4}, 5),
                                     straightStrand({2, 0, 0}, {2, 2, 0}, 3)};
};

TEST_F(StrandTable, MeasuresEveryHairAndWritesTheLongest) {
  const auto longest = settings.addFloat(u8"fp最长毛", 0.5f);
  settings.addInt(u8"bp要子级", 0);
  const auto system = makeHairSystem(arena, hairs);
  // The move shows in the stored points, which are expected 5 higher in y, while the lengths stay
  // 1, 4 and 2.
  shiftWorldPositions(system, {0, 5, 0});

  EXPECT_FLOAT_EQ(build(holder, system), 4.0f);
  EXPECT_FLOAT_EQ(floatValue(longest), 4.0f);
  EXPECT_THAT(lengths(system), ElementsAre(FloatEq(1), FloatEq(4), FloatEq(2)));
  ASSERT_EQ(points(system).size(), 3u);
  for (std::size_t i = 0; i < hairs.size(); ++i) {
    EXPECT_THAT(points(system)[i], ElementsAreArray(toPoints(shifted(hairs[i], {0, 5, 0}))));
  }
  // Compares addresses: the build leaves the current entry on the system it has just measured.
  EXPECT_EQ(hairStateG.strandPointMapG.current(), &points(system));
  EXPECT_EQ(hairStateG.strandLengthMapG.current(), &lengths(system));
  EXPECT_EQ(cap.takeConsole(), "psys->totpart=  3  \n");
}

TEST_F(StrandTable, WithoutTheSettingItStillMeasuresAndWritesNothing) {
  const auto rootWidth = settings.addFloat(u8"fp根宽", 0.5f);
  settings.addInt(u8"bp要子级", 0);
  const auto system = makeHairSystem(arena, hairs);
  EXPECT_FLOAT_EQ(build(holder, system), 4.0f);
  EXPECT_THAT(lengths(system), ElementsAre(FloatEq(1), FloatEq(4), FloatEq(2)));
  EXPECT_EQ(points(system).size(), 3u);
  EXPECT_FLOAT_EQ(floatValue(rootWidth), 0.5f);
}

TEST_F(StrandTable, NoParticlesGiveMinusOneAndEmptyTables) {
  const auto longest = settings.addFloat(u8"fp最长毛", 0.5f);
  settings.addInt(u8"bp要子级", 0);
  const auto system = makeHairSystem(arena, hairs);
  // This first build fills the tables with three hairs, so the empty tables below show that a
  // rebuild clears old entries.
  build(holder, system);
  system.set(F::ParticleSystem::totpart, std::int32_t{0});  // the host's hairs are gone

  EXPECT_FLOAT_EQ(build(holder, system), -1.0f);
  EXPECT_TRUE(points(system).empty());
  EXPECT_TRUE(lengths(system).empty());
  // The -1 is written to the setting too, replacing the 4 of the first build.
  EXPECT_FLOAT_EQ(floatValue(longest), -1.0f);
}

TEST_F(StrandTable, HairsWithoutASegmentMeasureZero) {
  settings.addInt(u8"bp要子级", 0);
  // One hair has a single point and the other none. Both still get a table entry, and the longest
  // is 0, not the -1 of a system without hairs.
  const auto system = makeHairSystem(arena, {{{1, 2, 3}}, {}});
  EXPECT_FLOAT_EQ(build(holder, system), 0.0f);
  EXPECT_THAT(lengths(system), ElementsAre(0.0f, 0.0f));
  EXPECT_EQ(points(system), (hair::PerHairPoints{{{1, 2, 3}}, {}}));
}

TEST_F(StrandTable, ChildrenWhenAskedAndLoaded) {
  const std::vector<Strand> paths = {straightStrand({0, 0, 0}, {3, 0, 0}, 4),
                                     straightStrand({0, 1, 0}, {0, 1.5f, 0}, 2)};
  struct Case {
    std::int32_t wantChildren;
    bool loaded;
    float longest;
    std::size_t strands;
  };
  // Children wanted but not loaded give -1 and no strands; the build does not fall back to the
  // three parent hairs. With children not wanted, the parents are measured even though child paths
  // are loaded.
  const Case cases[] = {{1, true, 3.0f, 2}, {1, false, -1.0f, 0}, {0, true, 4.0f, 3}};
  for (const Case& c : cases) {
    // A fresh state keeps the tables and loaded hairs of one case out of the next.
    hairStateG = hair::HairState();
    const auto owner = makeMeshObject(arena, u8"Strips", {});
    IdProps(arena, owner).addGroup(u8"pp毛发o").addInt(u8"bp要子级", c.wantChildren);
    const auto system = makeHairSystem(arena, hairs);
    addChildPaths(arena, system, paths);
    if (c.loaded) Δ凷V发(u64(system));

    EXPECT_FLOAT_EQ(build(owner, system), c.longest) << c.wantChildren << c.loaded;
    ASSERT_EQ(points(system).size(), c.strands);
    if (c.wantChildren == 1 && c.loaded) {
      EXPECT_THAT(points(system)[1], ElementsAreArray(toPoints(paths[1])));
      EXPECT_THAT(lengths(system), ElementsAre(FloatEq(3), FloatEq(0.5f)));
    }
  }
}

// ---- Point count of one loaded strand

TEST_F(StrandTable, PointCountOfOneStrandOnlyInsideTheList) {
  const auto system = makeHairSystem(arena, hairs);
  addChildPaths(arena, system, {straightStrand({0, 0, 0}, {0, 0, 1}, 4), straightStrand({0, 0, 0}, {0, 0, 1}, 6)});
  // Has no child paths, so asking it for children is answered from its parent hairs: index 1 gives
  // 5 points.
  const auto plain = makeHairSystem(arena, hairs);
  const host::addr_t key = system.addr();
  const host::addr_t plainKey = plain.addr();
  EXPECT_EQ(hair::strandPointCount(hairStateG, hair::HostHair(system), 0, false), -1);  // not loaded
  Δ凷V发(u64(system));
  Δ凷V发(u64(plain));

  struct Case {
    const host::addr_t* system;
    int index;
    bool withChildren;
    int expected;
  };
  // The parents have 2, 5 and 3 points, the children 4 and 6. Index 2 with children is -1 although
  // parent 2 exists, since the child list ends at index 1.
  const Case cases[] = {{&key, 0, false, 2},      {&key, 2, false, 3},     {&key, 3, false, -1},
                        {&key, -1, false, -1},    {&key, 1, true, 6},      {&key, 2, true, -1},
                        {&key, -1, true, -1},     {&plainKey, 1, true, 5}, {&plainKey, 3, true, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(hair::strandPointCount(hairStateG, hair::HostHair(Ref<host::ParticleSystem>(*c.system)), c.index, c.withChildren), c.expected)
        << c.index << (c.withChildren ? " with children" : "");
    // Holds after an answer of -1 as well: the lookup selects the system even when the index is
    // outside its list.
    EXPECT_EQ(hairStateG.hairMapG.current(), hairStateG.hairMapG.find(*c.system));
  }
}

// The build leaves out hairs that have no points or no length: their strips
// would have faces without area. A console line counts those of length 0.
TEST_F(StrandTable, HairsWithoutPointsOrLengthGetNoStrip) {
  const struct {
    const char* what;
    std::vector<float3> points;
    bool left;
  } cases[] = {
      {"no points", {}, true},
      {"one point", {{0, 0, 1}}, true},
      {"length 0", {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, true},
      {"length 0 far out, a rounding apart", {{1000, 0, 0}, {1000.0001f, 0, 0}}, true},
      {"short", {{0, 0, 1}, {0, 0, 1.001f}}, false},
      {"short far out", {{1000, 0, 0}, {1000.01f, 0, 0}}, false},
  };
  hair::PerHairPoints strands;
  for (const auto& c : cases) strands.append(c.points);
  hair::卍Bool removed;
  // One flag per hair, sized before the call, with the same index as the case.
  removed.resize(static_cast<int>(std::size(cases)));
  cap.takeConsole();
  hair::markHairsWithoutStrips(&strands, removed);
  // Counts hairs 1, 2 and 3. Hair 0 has no points and is removed without being counted, so the
  // first index named is 1. The pair near 1000 lies about 0.00012 apart and still counts as length
  // 0, while 0.001 near the origin is kept.
  EXPECT_EQ(cap.takeConsole(), "★3 根毛长度为 0 (hair length 0), 不做条; 第一根 ξ= 1\n");
  for (std::size_t h = 0; h < std::size(cases); ++h) {
    EXPECT_EQ(removed[static_cast<int>(h)] != 0, cases[h].left) << cases[h].what;
  }
}

}  // namespace
}  // namespace sl::test
