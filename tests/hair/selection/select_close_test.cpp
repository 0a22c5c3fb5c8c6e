// The particle-edit helpers: surplus keys of densely keyed hairs, and hairs
// whose roots crowd another's.
#include "hair/selection/select_close.h"

#include "tests/hair/hair_fixture.h"

namespace sl::test {
namespace {

// keys points straight up from (x, 0, 0), step apart.
Strand keyed(float x, int keys, float step) {
  // Key k stands at height k * step, with key 0 as the root: keyed(0, 4, 0.25f) has heights 0,
  // 0.25, 0.5 and 0.75, so a hair of n keys is (n - 1) * step long.
  Strand strand;
  for (int k = 0; k < keys; ++k) strand.push_back({x, 0, step * static_cast<float>(k)});
  return strand;
}

// What the helpers write: per particle, its selected edit keys, its edit
// point's flag and its first hair key's edit flag.
struct Marks {
  // The inner lists hold key indexes in rising order, not flag values; an empty list is a hair
  // with no key selected.
  std::vector<std::vector<int>> selectedKeys;
  std::vector<int> pointFlags;
  std::vector<int> firstKeyFlags;
};

// Reads the result back out of the host structs, so the system needs addParticleEdit first: the
// walk goes through its edit pointer. Particle i and edit point i belong to the same hair.
Marks marksOf(Ref<host::ParticleSystem> system) {
  const Ref<host::ParticleData> particles(system.get(F::ParticleSystem::particles));
  const Ref<host::PTCacheEditPoint> points(
      Ref<host::PTCacheEdit>(system.get(F::ParticleSystem::edit)).get(F::PTCacheEdit::points));
  Marks marks;
  for (int i = 0; i < system.get(F::ParticleSystem::totpart); ++i) {
    const Ref<host::PTCacheEditKey> keys(points.at(i).get(F::PTCacheEditPoint::keys));
    std::vector<int> selected;
    for (int k = 0; k < particles.at(i).get(F::ParticleData::totkey); ++k) {
      // Only bit 0 of a key's flag counts as selected here, whereas the point's flag is taken
      // whole.
      if (keys.at(k).get(F::PTCacheEditKey::flag) & 1) selected.push_back(k);
    }
    marks.selectedKeys.push_back(selected);
    marks.pointFlags.push_back(points.at(i).get(F::PTCacheEditPoint::flag));
    marks.firstKeyFlags.push_back(Ref<host::HairKey>(particles.at(i).get(F::ParticleData::hair)).get(F::HairKey::editflag));
  }
  return marks;
}

using SelectClosePoints = HairTest;

// The hairs are 0.75, 2 and 2 units long. The tie between the second and third goes to the first
// found, so hair 1 is selected with its keys 0, 1 and 2.
TEST_F(SelectClosePoints, WholeLongestSelectsEveryKeyOfTheFirstLongestHairOnly) {
  const auto system = makeHairSystem(arena, {keyed(0, 4, 0.25f), keyed(1, 3, 1.0f), keyed(2, 5, 0.5f)});
  addParticleEdit(arena, system);
  Δ选择相近点(u64(system), 1);
  const Marks marks = marksOf(system);
  EXPECT_EQ(marks.selectedKeys, (std::vector<std::vector<int>>{{}, {0, 1, 2}, {}}));
  // This mode sets the first hair key's flag on each hair, selected or not, and leaves the point
  // flags at 0; the density mode does the reverse.
  EXPECT_EQ(marks.firstKeyFlags, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(marks.pointFlags, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(cap.takeConsole(), "psys->totpart=  3  \n");
}

// The longest hair has 9 keys over 8 units, so m is simply 1 / step. With m = 2 and 6 keys, key 4
// would be kept as a multiple of 2 but stands right before the tip, leaving 0, 2 and 5. With m =
// 2.5 and 7 keys, 0, 2 and 6 are left. With m = 4.5 and 5 keys only the two ends would remain, so
// key 2 is spared.
TEST_F(SelectClosePoints, DenseHairsKeepEveryMthKeyWhereMIsTheirDensityOverTheLongest) {
  struct Hair {
    const char* what;
    Strand strand;
    std::vector<int> selected;
  };
  // The longest hair has a key every unit.
  const Hair hairs[] = {
      {"the longest", keyed(0, 9, 1.0f), {}},
      {"half as dense: none", keyed(1, 3, 2.0f), {}},
      {"m = 2", keyed(2, 5, 0.5f), {1, 3}},
      {"m = 2, key before the tip also goes", keyed(3, 6, 0.5f), {1, 3, 4}},
      {"m = 2, fewer than five keys keep the two before the tip", keyed(4, 4, 0.5f), {}},
      {"m = 2.5, two before the tip goes", keyed(5, 7, 0.4f), {1, 3, 4, 5}},
      {"m = 3.5", keyed(6, 7, 1.0f / 3.5f), {1, 2, 4, 5}},
      {"m = 4.5, too few kept: the middle key stays", keyed(7, 5, 1.0f / 4.5f), {1, 3}},
  };
  // All hairs go into one system, because the density is measured against the longest hair of that
  // same system.
  std::vector<Strand> strands;
  for (const Hair& h : hairs) strands.push_back(h.strand);
  const auto system = makeHairSystem(arena, strands);
  addParticleEdit(arena, system);
  Δ选择相近点(u64(system), 0);
  const Marks marks = marksOf(system);
  for (std::size_t i = 0; i < std::size(hairs); ++i) {
    SCOPED_TRACE(hairs[i].what);
    EXPECT_EQ(marks.selectedKeys[i], hairs[i].selected);
    // Every point is flagged 2, even where no key of the hair was selected.
    EXPECT_EQ(marks.pointFlags[i], 2);
    EXPECT_EQ(marks.firstKeyFlags[i], 0);
  }
}

using SelectCloseHairs = HairTest;

TEST_F(SelectCloseHairs, EachUnselectedHairSelectsItsTwoNearestUntakenRoots) {
  struct Case {
    const char* what;
    // Zero means no limit on how far away a taken root may be.
    float boxLimit;
    // Added to every key of every hair, so the distances between roots stay the same.
    Vec3 moved;
    Mat4 scalpMatrix;
    std::vector<int> selected;
  };
  // A tight triple and a tight pair, ten units apart. Hair 0 takes 1 and 2;
  // hair 3 takes 4 and, without a box, hair 0 as its second nearest. The keys
  // are in world space already: the scalp's matrix changes nothing.
  const Case cases[] = {
      {"no box", 0.0f, {0, 0, 0}, kIdentity, {1, 1, 1, 0, 1}},
      {"box of one unit", 1.0f, {0, 0, 0}, kIdentity, {0, 1, 1, 0, 1}},
      {"box of one unit, scalp and hair moved", 1.0f, {50, 20, -3}, translation({50, 20, -3}), {0, 1, 1, 0, 1}},
      {"box of one unit, scalp scaled twenty times", 1.0f, {0, 0, 0}, scaledAndMoved(20, {0, 0, 0}),
       {0, 1, 1, 0, 1}},
  };
  // Without a box, hair 3 passes over hairs 2 and 1, which are nearer at 9.8 and 9.9 but already
  // taken, and reaches hair 0 at 10. If the scalp's scale of 20 stretched the one-unit box, hair 0
  // would fall inside it and the last case would fail.
  const std::vector<float> roots = {0, 0.1f, 0.2f, 10, 10.1f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Strand> strands;
    for (float x : roots) strands.push_back(shifted(keyed(x, 3, 0.5f), c.moved));
    const auto system = makeHairSystem(arena, strands);
    addParticleEdit(arena, system);
    const auto scalp = makeMeshObject(arena, u8"Scalp", gridShape(1, 1));
    setWorldMatrix(scalp, c.scalpMatrix);
    Δ选择相近毛(u64(scalp), u64(system), c.boxLimit);

    const Marks marks = marksOf(system);
    // The selection is also kept per system address, apart from the host's flags; the loop checks
    // that both agree.
    hair::卍Bool& selected = *hair::hairStateG.closeSelectMapG.find(system.addr());
    for (std::size_t i = 0; i < roots.size(); ++i) {
      const int expected = c.selected[i];
      EXPECT_EQ(selected[static_cast<int>(i)], expected) << i;
      // Of the three keys of a taken hair, only the root key is selected.
      EXPECT_EQ(marks.selectedKeys[i], expected ? std::vector<int>{0} : std::vector<int>{}) << i;
      EXPECT_EQ(marks.pointFlags[i], 2 * expected) << i;
      EXPECT_EQ(marks.firstKeyFlags[i], expected) << i;
    }
  }
}

using SelectCloseWithoutEditData = HairTest;

// The first call would select a hair and the second would find coinciding roots, so an untouched
// state comes from the missing edit data and not from a lack of candidates.
TEST_F(SelectCloseWithoutEditData, ReportsAndTouchesNothing) {
  const auto system = makeHairSystem(arena, {keyed(0, 3, 1), keyed(0, 3, 1), keyed(0, 3, 1)});
  Δ选择相近点(u64(system), 1);
  Δ选择相近毛(0, u64(system), 0);
  ASSERT_EQ(cap.boxes().size(), 2u);
  for (const MessageBoxSeen& box : cap.boxes()) EXPECT_THAT(box.body, testing::HasSubstr("psys->edit 二二 NULL"));
  // The totpart line of the whole-longest mode is absent too: the edit pointer is tested before
  // anything is printed.
  EXPECT_EQ(cap.console(), "");
  EXPECT_TRUE(hair::hairStateG.closeSelectMapG.empty());
}

}  // namespace
}  // namespace sl::test
