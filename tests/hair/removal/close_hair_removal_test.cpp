// Close-hair removal: which hairs the strip build leaves out because they run
// too close to a hair searched before them.
#include "hair/removal/close_hair_removal.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/hair/hair_fixture.h"
#include "tests/support/seeded_draw.h"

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

// The world matrix that turns by angle (radians) about the axis x, y or z
// through the origin, then moves by offset.
Mat4 turnedAndMoved(int axis, float angle, const Vec3& offset) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  Mat4 m = translation(offset);
  const int u = (axis + 1) % 3;
  const int v = (axis + 2) % 3;
  // Column u becomes (.., c, s, ..) on the u, v rows; column v (-s, c).
  m[4 * u + u] = c;
  m[4 * u + v] = s;
  m[4 * v + u] = -s;
  m[4 * v + v] = c;
  return m;
}

Strand transformed(const Strand& strand, const Mat4& m) {
  Strand out;
  for (const Vec3& p : strand) {
    Vec3 q{};
    for (int r = 0; r < 3; ++r) q[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
    out.push_back(q);
  }
  return out;
}

// The prefilter is a ball around the centre's root: a head turned and moved
// turns and moves its strands in the table, and the same hairs go. Hair 3's
// root lies 0.45 from hair 0's on two axes, 0.64 away: inside a box of half
// width 0.5 only while its axes are the world's (turned 45 degrees about z,
// it would leave it), outside the ball of radius 0.5 however turned.
TEST_F(CloseHairRemoval, TheSameHairsGoHoweverTheHeadIsTurnedOrMoved) {
  const std::vector<Strand> strands = {upright(0),    upright(0.1f), upright(0, 0.1f), upright(0.45f, 0.45f),
                                       upright(5),    upright(5.1f), upright(5, 0.1f)};
  struct Case {
    const char* what;
    Mat4 head;
  };
  const float quarter = 1.5707963f;
  const Case cases[] = {
      {"at the origin", kIdentity},
      {"moved 1 m", translation({1, 0, 0})},
      {"turned 45 degrees about z", turnedAndMoved(2, quarter / 2, {0, 0, 0})},
      {"turned 90 degrees about z and moved", turnedAndMoved(2, quarter, {1, -2, 0.5f})},
      {"turned 90 degrees about x and moved", turnedAndMoved(0, quarter, {-3, 0, 2})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setWorldMatrix(scalp, c.head);
    std::vector<Strand> moved;
    for (const Strand& strand : strands) moved.push_back(transformed(strand, c.head));
    // Hair 0 takes 1 and 2, which run within 1 of it; 3 lies outside the
    // prefilter of every hair searched around, and 4 takes 5 and 6.
    EXPECT_EQ(remove(moved, 1.0f, 0.5f), (std::vector<int>{0, 1, 1, 0, 0, 1, 1}));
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

// ---- The index against the scan, decision for decision

using test::Draw;

// Roots on a coarse lattice (equal distances and shared roots galore), in a
// square, in a dense clump with a few far away, on a sphere, or every one
// twice; strands of one to six points grown in a few directions, so that
// neighbours run alike; some hairs without points, and some compared on
// fewer points than they hold.
struct RemovalScene {
  hair::PerHairPoints strands;
  std::vector<int> comparable;
  float prefilter;
  float distance;
};

float3 rootOf(int shape, Draw& d) {
  switch (shape) {
    case 0:
      return {static_cast<float>(d.below(6)) * 0.1f, static_cast<float>(d.below(6)) * 0.1f, 0.0f};
    case 1:
      return {d.between(0, 1), d.between(0, 1), 0.0f};
    case 2:
      return d.below(8) == 0 ? float3{d.between(-5, 5), d.between(-5, 5), 0.0f}
                             : float3{d.between(0, 0.05f), d.between(0, 0.05f), d.between(0, 0.01f)};
    default: {
      const float z = d.between(0.0f, 1.0f);
      const float a = d.between(0.0f, 6.2831853f);
      const float r = std::sqrt(1.0f - z * z);
      return {r * std::cos(a), r * std::sin(a), z};
    }
  }
}

RemovalScene removalSceneOf(std::uint32_t seed) {
  Draw d(seed);
  const int shape = static_cast<int>(seed % 5);
  const int hairs = seed % 11 == 0 ? 3 + d.below(3) : 3 + d.below(400);
  RemovalScene scene{{}, {}, 0.0f, 0.0f};
  const float prefilters[] = {-1.0f, 0.0f, 0.05f, 0.15f, 0.4f, 10.0f};
  scene.prefilter = prefilters[d.below(6)];
  scene.distance = d.between(0.01f, 0.25f);
  float3 root{};
  for (int h = 0; h < hairs; ++h) {
    // Shape 4 grows every hair twice from one root, in one direction.
    const bool twin = shape == 4 && h % 2 == 1;
    if (!twin) root = rootOf(shape == 4 ? 1 : shape, d);
    const int points = d.below(12) == 0 ? 0 : 1 + d.below(6);
    const float3 step{static_cast<float>(d.below(3) - 1) * 0.02f, static_cast<float>(d.below(3) - 1) * 0.02f,
                      0.1f};
    std::vector<float3> strand;
    for (int k = 0; k < points; ++k) strand.push_back(root + step * static_cast<float>(k));
    scene.strands.append(strand);
    scene.comparable.push_back(d.below(4) == 0 ? d.below(points + 1) : points);
  }
  return scene;
}

TEST(CloseHairs, TheIndexRemovesWhatTheScanRemovesOnRandomScenes) {
  int removed = 0;
  int kept = 0;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(testing::Message() << "scene " << seed);
    const RemovalScene scene = removalSceneOf(seed);
    const std::vector<std::uint8_t> scanned =
        hair::closeHairsByScan(scene.strands, scene.comparable, scene.prefilter, scene.distance);
    ASSERT_EQ(hair::closeHairs(scene.strands, scene.comparable, scene.prefilter, scene.distance), scanned);
    for (const std::uint8_t flag : scanned) (flag != 0 ? removed : kept) += 1;
  }
  // The scenes remove in earnest, and keep.
  EXPECT_GT(removed, 5000);
  EXPECT_GT(kept, 5000);
}

// A removed hair is never a centre: which hairs a later centre takes
// depends on which went before it, and both searches take the same.
TEST(CloseHairs, EarlierDecisionsShapeLaterOnesAlikeInBothSearches) {
  hair::PerHairPoints strands;
  // A row of hairs 0.1 apart, each finding the two or three within 0.25 not
  // searched around yet: 0 takes 1 (not 2, 0.2 away), so 2 is a centre and
  // takes 3, and so on.
  for (int h = 0; h < 8; ++h) {
    const float x = 0.1f * static_cast<float>(h);
    strands.append(std::vector<float3>{{x, 0, 0}, {x, 0, 1}});
  }
  const std::vector<int> comparable(8, 2);
  const std::vector<std::uint8_t> alternate = {0, 1, 0, 1, 0, 1, 0, 1};
  EXPECT_EQ(hair::closeHairsByScan(strands, comparable, 0.25f, 0.15f), alternate);
  EXPECT_EQ(hair::closeHairs(strands, comparable, 0.25f, 0.15f), alternate);
}

}  // namespace
}  // namespace sl::test
