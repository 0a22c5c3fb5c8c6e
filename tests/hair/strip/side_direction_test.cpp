// The side direction's continuity: a side that turns too far from the
// previous row's is flipped or normalised, and blended back with smoothing.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "hair/boundary/host_scalp.h"
#include "hair/strip/side_direction.h"
#include "support/host_builders.h"
#include "tests/math/math_expect.h"
#include "tests/support/capture.h"

namespace sl::hair {
namespace {

struct TurnCase {
  const char* name;
  float3 previous;  // the side at the point before
  float3 normal;    // the scalp normal at the point: side = normal × (1, 0, 0)
  bool smooth;
  float3 expected;
  friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
};

class SideContinuity : public testing::TestWithParam<TurnCase> {};

TEST_P(SideContinuity, TurnsAreKeptFromFlippingTheStrip) {
  const TurnCase& c = GetParam();
  // A hair along +x; the scalp normal at point 1 gives the new side.
  const std::vector<float3> points{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const std::vector<float3> normals{c.normal, c.normal, c.normal};
  const SideInputs in{points, normals, {}, nullptr, c.smooth, {}};
  const float3 side = sideAt(in, 1, hairTangent(points, 1), c.previous);
  EXPECT_TRUE(test::near3(side, c.expected, 1e-5f));
}

// normal (0, 0, 1) gives the side (0, 1, 0); (0, -1, 1) gives (0, 1, 1) / √2;
// (0, -0.866, 0.5) gives the side 60 degrees from (0, 1, 0).
const float r = 0.70710678f;
INSTANTIATE_TEST_SUITE_P(
    Turns, SideContinuity,
    testing::Values(
        TurnCase{"reversed is flipped back", {0, -1, 0}, {0, 0, 1}, false, {0, -1, 0}},
        TurnCase{"reversed, smoothed", {0, -1, 0}, {0, 0, 1}, true, {0, -1, 0}},
        TurnCase{"quarter turn kept", {0, 0, 1}, {0, 0, 1}, false, {0, 1, 0}},
        TurnCase{"quarter turn smoothed 0.8 back", {0, 0, 1}, {0, 0, 1}, true, {0, 0.24253563f, 0.97014250f}},
        TurnCase{"sixth turn smoothed 0.7 back", {0, 1, 0}, {0, -0.8660254f, 0.5f}, true, {0, 0.9563245f, 0.2923060f}},
        TurnCase{"small turn unchanged", {0, 1, 0.2f}, {0, 0, 1}, true, {0, 1, 0}},
        TurnCase{"three-quarter turn flipped, smoothed 0.5", {0, -r, -r}, {0, -1, 1}, true, {0, -r, -r}}));

TEST(SideDirection, EqualSidesPrintAndStay) {
  test::Capture cap;
  const std::vector<float3> points{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const std::vector<float3> normals(3, {0, 0, 1});
  const SideInputs in{points, normals, {}, nullptr, true, {}};
  EXPECT_EQ(sideAt(in, 1, hairTangent(points, 1), {0, 2, 0}), (float3{0, 1, 0}));
  EXPECT_EQ(cap.takeConsole(), "★Λ v 二二 v壹\n");
}

TEST(SideDirection, EndsOfAHairTakeNoContinuityTurn) {
  const std::vector<float3> points{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const std::vector<float3> normals(3, {0, 0, 1});
  const SideInputs in{points, normals, {}, nullptr, false, {}};
  // The root takes its own side even against the previous hair's.
  EXPECT_EQ(sideAt(in, 0, hairTangent(points, 0), {0, -1, 0}), (float3{0, 1, 0}));
  // The tip keeps the side it is given.
  EXPECT_EQ(sideAt(in, 2, hairTangent(points, 2), {0, 0, -1}), (float3{0, 0, -1}));
}

TEST(SideDirection, RandomSidesLieAcrossTheHairAndFollowTheirDraws) {
  const float3 d0{0, 0, 1};
  SideDraws draws{1000, 0};
  std::vector<float3> sides;
  for (int i = 0; i < 4; ++i) {
    const float3 s = randomSide(d0, draws);
    EXPECT_NEAR(dot(s, d0), 0.0f, 1e-6f);
    sides.push_back(s);
  }
  EXPECT_EQ(draws.counter, 4u * 3u * 40000u);  // three components a side
  // Components (x, y) drawn: (1, -0.8), (1, 1), (1, 0), (-0.4, -0.2).
  const float3 expected[] = {
      unitOrZero(float3{0.8f, 1, 0}), unitOrZero(float3{-1, 1, 0}), {0, 1, 0}, unitOrZero(float3{0.2f, -0.4f, 0})};
  for (std::size_t i = 0; i < sides.size(); ++i) EXPECT_TRUE(test::near3(sides[i], expected[i], 1e-6f)) << i;
  // The same seed and counter draw the same side again.
  SideDraws again{1000, 2 * 3 * 40000};
  EXPECT_EQ(randomSide(d0, again), sides[2]);
}

// A hair standing on the scalp along its normal gives no side from the
// normal; the fallback takes the edge of the candidate face, and a candidate
// the scalp no longer has (it lost polygons since the search) is missing.
TEST(SideDirection, ACandidateFaceTheScalpNoLongerHasIsMissing) {
  hostbuild::HostArena arena;
  const auto scalp = hostbuild::makeMeshObject(arena, u8"Scalp", hostbuild::gridShape(1, 1));
  const std::vector<float3> points{{0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}, {0.5f, 0.5f, 2}};
  const std::vector<float3> normals(3, {0, 0, 1});
  const struct {
    const char* what;
    std::vector<int> candidates;
    float3 side;
  } cases[] = {
      {"the scalp's face: its first edge", {0}, {-1, 0, 0}},
      {"past the scalp's polygons", {50'000'000}, {0, 0, 0}},
      {"negative", {-1}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const hair::HostScalp source(scalp);
    const SideInputs in{points, normals, c.candidates, &source, false, {}};
    EXPECT_EQ(sideAt(in, 1, hairTangent(points, 1), {0, 0, 0}), c.side);
  }
}

// The fallbacks of a hair along its scalp normal work where the hair is, in
// world space: the candidate face's normal turns with the scalp, and its edge
// is a direction that the scalp's place does not move.
TEST(SideDirection, TheFallbackSidesTurnWithTheScalpAndIgnoreItsPlace) {
  hostbuild::HostArena arena;
  const struct {
    const char* what;
    hostbuild::Mat4 obmat;
    std::vector<float3> points;
    float3 side;
  } cases[] = {
      // Turned 90° about z and moved 5 along x: the hair stands on the face
      // along the normal, so the face's first edge, turned, gives the side.
      {"the edge", {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1},
       {{4.5f, 0.5f, 0}, {4.5f, 0.5f, 1}, {4.5f, 0.5f, 2}}, {0, -1, 0}},
      // Turned 90° about x and moved 3 up: the face's normal is -y in the
      // world, and a hair along x gives the side normal × x.
      {"the face normal", {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 3, 1},
       {{0, 0, 3}, {1, 0, 3}, {2, 0, 3}}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto scalp = hostbuild::makeMeshObject(arena, u8"Scalp", hostbuild::gridShape(1, 1));
    hostbuild::setWorldMatrix(scalp, c.obmat);
    const std::vector<int> candidates{0};
    const hair::HostScalp source(scalp);
    const SideInputs in{c.points, {}, candidates, &source, false, {}};
    EXPECT_TRUE(test::near3(sideAt(in, 1, hairTangent(c.points, 1), {0, 0, 0}), c.side, 1e-6f));
  }
}

// The sides of a hair's rows in one go are, bit for bit and with the same
// console lines, those of sideAt row after row: on random hairs whose points
// repeat (no tangent), whose normals vanish or turn sharply between rows,
// and with points left out of the rows.
TEST(SideDirection, SidesAlongAHairAreThoseOfSideAtRowAfterRow) {
  std::mt19937 random(7);
  const auto coordinate = [&](int spread) {
    return static_cast<float>(static_cast<int>(random() % static_cast<unsigned>(2 * spread + 1)) - spread) * 0.25f;
  };
  const auto bits = [](const float3& v) {
    return std::array{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                      std::bit_cast<std::uint32_t>(v.z)};
  };
  SideScratch scratch;
  for (int hair = 0; hair < 400; ++hair) {
    const int n = 1 + static_cast<int>(random() % 23);
    std::vector<float3> points, normals;
    float3 p{0, 0, 0};
    // Every seventh hair runs straight along x in half steps over a flat
    // scalp, so that its scalp sides come out as unit sides and repeat.
    const bool straight = hair % 7 == 0;
    for (int i = 0; i < n; ++i) {
      if (straight) {
        p = {0.5f * static_cast<float>(i), 0, 0};
      } else if (random() % 6 != 0) {
        p += float3{coordinate(2), coordinate(2), coordinate(4) + 1.0f};
      }
      points.push_back(p);
      const bool none = !straight && random() % 8 == 0;
      normals.push_back(straight ? float3{0, 0, 1}
                        : none   ? float3{0, 0, 0}
                                 : float3{coordinate(2), coordinate(2), coordinate(2)});
    }
    if (hair % 5 == 0) normals.resize(static_cast<std::size_t>(n / 2));
    std::vector<std::int32_t> rows;
    for (int i = 0; i < n; ++i) {
      if (hair % 3 != 0 || random() % 4 != 0) rows.push_back(i);
    }
    const SideInputs in{points, normals, {}, nullptr, hair % 2 == 0, {}};
    const float3 first{coordinate(2), coordinate(2), coordinate(2)};

    test::Capture one;
    std::vector<float3> expected;
    float3 side = first;
    for (const int i : rows) expected.push_back(side = sideAt(in, i, hairTangent(points, i), side));
    const std::string expectedConsole = one.takeConsole();

    test::Capture all;
    std::vector<float3> sides(rows.size());
    sidesAlong(in, rows, first, scratch, sides);
    EXPECT_EQ(all.takeConsole(), expectedConsole) << "hair " << hair;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      EXPECT_EQ(bits(sides[k]), bits(expected[k])) << "hair " << hair << " row " << k;
    }
  }
}

}  // namespace
}  // namespace sl::hair
