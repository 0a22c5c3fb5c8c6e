// Close-hair removal: which hairs the strip build leaves out because they run
// too close to a hair searched before them.
#include "hair/removal/close_hair_removal.h"

#include "tests/hair/hair_fixture.h"

namespace sl::test {
namespace {

// An upright strand of five points, one unit long, rooted at (x, y, 0).
Strand upright(float x, float y = 0.0f, int points = 5, float height = 1.0f) {
  return straightStrand({x, y, 0}, {x, y, height}, points);
}

std::vector<int> flagsOf(hair::卍Bool& flags) {
  std::vector<int> values;
  for (int i = 0; i < flags.size(); ++i) values.push_back(flags[i]);
  return values;
}

class CloseHairRemoval : public HairTest {
 protected:
  CloseHairRemoval() {
    settings.addInt(u8"bp要子级", 0);
    settings.addFloat(u8"fp最长毛", 0.0f);
  }

  // Loads the strands as the add-on does before a strip build.
  Ref<host::ParticleSystem> load(const std::vector<Strand>& strands) {
    const auto system = makeHairSystem(arena, strands);
    Δ凷V发(u64(system));
    fΔ创建粒子毛发1(u64(holder), u64(system));
    return system;
  }

  std::vector<int> remove(Ref<host::ParticleSystem> system, int hairCount, float distance, float prefilter = 0.0f) {
    return flagsOf(
        hair::removeCloseHairs(hair::hairStateG, scalp, holder, system, false, hairCount, prefilter, distance));
  }

  std::vector<int> remove(const std::vector<Strand>& strands, float distance, float prefilter = 0.0f) {
    return remove(load(strands), static_cast<int>(strands.size()), distance, prefilter);
  }

  Ref<host::Object> scalp = makeMeshObject(arena, u8"Scalp", gridShape(2, 2));
};

struct RemovalCase {
  const char* what;
  std::vector<Strand> strands;
  float distance;
  float prefilter;
  std::vector<int> removed;
};

TEST_F(CloseHairRemoval, RemovesNeighboursCloserThanTheDistanceToAnEarlierHair) {
  const RemovalCase cases[] = {
      {"the later of two identical strands goes", {upright(0), upright(0), upright(5), upright(10)}, 0.5f, 0,
       {0, 1, 0, 0}},
      {"a distance below the spacing removes nothing", {upright(0), upright(1), upright(2), upright(3)}, 0.5f, 0,
       {0, 0, 0, 0}},
      {"a wider distance reaches more neighbours", {upright(0), upright(1), upright(2), upright(3)}, 1.5f, 0,
       {0, 1, 0, 1}},
      // Hair 1 is removed by hair 0; as a centre it would remove hair 2.
      {"a removed hair is no centre", {upright(0), upright(0.1f), upright(0.2f), upright(10), upright(20)}, 0.15f,
       0, {0, 1, 0, 0, 0}},
      // Hair 2 finds hair 1 as its second neighbour, so it compares at all.
      {"a removed hair still counts as a neighbour", {upright(0), upright(0), upright(50), upright(50.1f)}, 0.5f, 0,
       {0, 1, 0, 1}},
      {"exactly three hairs", {upright(0), upright(0.1f), upright(5)}, 0.5f, 0, {0, 1, 0}},
      {"roots on one point compare every hair", {upright(0), upright(0), upright(0), upright(0)}, 0.5f, 0,
       {0, 1, 1, 1}},
      {"the prefilter box leaves out farther roots", {upright(0), upright(0.1f), upright(5), upright(10)}, 0.5f,
       0.05f, {0, 0, 0, 0}},
      // Only the three points the strands share are compared.
      {"a shorter strand on a longer one goes", {upright(0), upright(0, 0, 3, 0.5f), upright(5), upright(10)}, 0.01f,
       0, {0, 1, 0, 0}},
      {"a longer strand on a shorter one goes", {upright(0, 0, 3, 0.5f), upright(0), upright(5), upright(10)}, 0.01f,
       0, {0, 1, 0, 0}},
  };
  for (const RemovalCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(remove(c.strands, c.distance, c.prefilter), c.removed);
  }
  EXPECT_TRUE(cap.boxes().empty());
}

// The strand table is in world space already, so the scalp's matrix changes
// neither the root spacing (and so how many neighbours are compared), nor the
// prefilter box, nor which roots are nearest.
TEST_F(CloseHairRemoval, StrandsAreComparedAsTheTableHoldsThemWhateverTheScalpMatrix) {
  struct Case {
    const char* what;
    Mat4 scalpMatrix;
  };
  const Case cases[] = {
      {"identity", kIdentity},
      {"moved", translation({100, -40, 7})},
      {"scaled ten times and moved", scaledAndMoved(10, {100, -40, 7})},
  };
  // Spacing 1, so hair 0 compares (2.1 / 1)² + 2 = 6 neighbours: every other
  // hair, or every one within the prefilter box, and the four of them within
  // 2 units go.
  const std::vector<Strand> strands = {upright(0), upright(1), upright(2), upright(3), upright(-1), upright(-2)};
  for (const Case& c : cases) {
    setWorldMatrix(scalp, c.scalpMatrix);
    for (const float prefilter : {0.0f, 2.5f}) {
      SCOPED_TRACE(testing::Message() << c.what << ", prefilter " << prefilter);
      EXPECT_EQ(remove(strands, 2.1f, prefilter), (std::vector<int>{0, 1, 1, 0, 1, 1}));
    }
  }
}

TEST_F(CloseHairRemoval, FlagsAreClearedAndSizedOnEveryRun) {
  const auto system = load({upright(0), upright(0), upright(0), upright(0)});
  EXPECT_EQ(remove(system, 4, 0.5f), (std::vector<int>{0, 1, 1, 1}));
  EXPECT_EQ(remove(system, 2, 0.5f), (std::vector<int>{0, 0}));
  EXPECT_EQ(&hair::removeCloseHairs(hair::hairStateG, scalp, holder, system, false, 2, 0, 0.5f),
            hair::hairStateG.removedHairMapG.find(system.addr()));
}

TEST_F(CloseHairRemoval, WithoutAnyStrandTableTheFlagsStayAsTheyAre) {
  const auto system = makeHairSystem(arena, {upright(0), upright(0), upright(0)});
  hair::卍Bool& flags = hair::hairStateG.removedHairMapG.use(system.addr());
  flags.resize(2);
  flags[1] = 1;
  cap.clear();
  EXPECT_EQ(remove(system, 3, 0.5f), (std::vector<int>{0, 1}));
  EXPECT_EQ(cap.takeConsole(), "★ 罒Map Mt.empty()= 1\n");
}

TEST_F(CloseHairRemoval, HairsWeighingAboveSevenTenthsInTheProtectingGroupStay) {
  // Two identical pairs, on scalp vertices 0 and 8; only vertex 0 protects.
  addVertexGroup(arena, scalp, u8"keep", {{0, 0.8f}, {8, 0.0f}});
  const std::vector<Strand> pairs = {upright(0, 0), upright(0, 0), upright(2, 2), upright(2, 2)};
  EXPECT_EQ(remove(pairs, 0.5f), (std::vector<int>{0, 1, 0, 1}));
  settings.addString(u8"sp权remove", u8"keep");
  EXPECT_EQ(remove(pairs, 0.5f), (std::vector<int>{0, 0, 0, 1}));
}

}  // namespace
}  // namespace sl::test
