// Resampling a hair onto a number of points along its polyline.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hair/counts/resample_strand.h"
#include "tests/math/math_expect.h"
#include "tests/support/capture.h"

namespace sl::hair {
namespace {

std::vector<float3> resample(const std::vector<float3>& source, int count, ResampleOptions options = {}) {
  std::vector<float3> out;
  std::vector<int> angles;
  resampleStrand(source, count, options, out, angles);
  return out;
}

// Distances of the points from the first along a straight hair on x.
std::vector<float> xs(const std::vector<float3>& points) {
  std::vector<float> v;
  for (const float3& p : points) v.push_back(p.x);
  return v;
}

TEST(ResampleStrand, EqualCountAndEvenSpacingCopiesTheStrand) {
  const std::vector<float3> source{{0, 0, 0}, {0.1f, 0.7f, 0}, {3, 1, 2}};
  EXPECT_EQ(resample(source, 3), source);
}

TEST(ResampleStrand, EvenGapsFollowTheBentPolyline) {
  // An L of two unit legs: five points every half unit of length.
  const std::vector<float3> out = resample({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 5);
  const std::vector<float3> expected{{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}, {1, 1, 0}};
  ASSERT_EQ(out.size(), expected.size());
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_TRUE(test::near3(out[i], expected[i], 1e-6f)) << i;
}

struct SpacingCase {
  float spacing;
  std::vector<float> expected;
  friend void PrintTo(const SpacingCase& c, std::ostream* os) { *os << "spacing " << c.spacing; }
};

class ResampleSpacing : public testing::TestWithParam<SpacingCase> {};

TEST_P(ResampleSpacing, GapsGrowOrShrinkAndSumToTheLength) {
  // A straight hair of length 6 with a kink-free middle point.
  const std::vector<float3> source{{0, 0, 0}, {2, 0, 0}, {6, 0, 0}};
  const std::vector<float> got = xs(resample(source, 4, {.spacing = GetParam().spacing}));
  ASSERT_EQ(got.size(), GetParam().expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], GetParam().expected[i], 1e-5f) << i;
}

INSTANTIATE_TEST_SUITE_P(Spacings, ResampleSpacing,
                         testing::Values(SpacingCase{1.0f, {0, 2, 4, 6}},
                                         SpacingCase{0.5f, {0, 1.5f, 3.5f, 6}},    // gaps 1.5, 2, 2.5
                                         SpacingCase{1.5f, {0, 2.5f, 4.5f, 6}}));  // gaps 2.5, 2, 1.5

// Gaps that shrink fast overrun the tip: the points past it stay on the
// tip, as the segment search walks on to the last segment.
TEST(ResampleStrand, DistancesPastTheTipStayOnIt) {
  const std::vector<float3> source{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  // Length 4, five points, spacing 3: gaps 2.2, 1.4, 0.6 reach 4.2.
  const std::vector<float> got = xs(resample(source, 5, {.spacing = 3.0f}));
  const std::vector<float> expected{0, 2.2f, 3.6f, 4, 4};
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-5f) << i;
}

TEST(ResampleStrand, FewPointsAndEmptySources) {
  const std::vector<float3> source{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  EXPECT_EQ(resample(source, 1), (std::vector<float3>{{0, 0, 0}}));
  EXPECT_EQ(resample(source, 2), (std::vector<float3>{{0, 0, 0}, {2, 0, 0}}));
  EXPECT_TRUE(resample(source, 0).empty());
  EXPECT_TRUE(resample({}, 4).empty());
  // A hair whose points all coincide stays on that point.
  EXPECT_EQ(resample({{1, 1, 1}, {1, 1, 1}}, 3), (std::vector<float3>{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}));
}

// Points on an arc, each turning the hair by turnDegrees.
std::vector<float3> arc(int points, float turnDegrees) {
  std::vector<float3> out{{0, 0, 0}};
  float heading = 0.0f;
  for (int i = 1; i < points; ++i) {
    const float3 last = out.back();
    out.push_back({last.x + std::cos(heading), last.y + std::sin(heading), 0});
    heading += turnDegrees * 3.14159265f / 180.0f;
  }
  return out;
}

TEST(ResampleStrand, AngleTestMarksStraightPointsButNotTwoInARowWhenTheirRemovalBends) {
  test::Capture cap;
  std::vector<float3> out;
  std::vector<int> angles;
  // Each point turns the hair by 8 degrees: the angle at every inner point is
  // 172. Without point 1 the angle at point 2 is only 168, so it stays.
  resampleStrand(arc(5, 8.0f), 5, {.angleTest = true, .angleThreshold = 170.0f}, out, angles);
  EXPECT_EQ(angles, (std::vector<int>{1, 3}));
  EXPECT_EQ(cap.takeConsole(), "★罒Vector Vt.empty()= 1\n");

  angles.clear();
  resampleStrand(arc(5, 8.0f), 5, {.angleTest = true, .angleThreshold = 160.0f}, out, angles);
  EXPECT_EQ(angles, (std::vector<int>{1, 2, 3}));

  angles.clear();
  resampleStrand(arc(5, 30.0f), 5, {.angleTest = true, .angleThreshold = 170.0f}, out, angles);
  EXPECT_TRUE(angles.empty());
}

TEST(ResampleStrand, FoldedHairReportsEqualNeighbours) {
  test::Capture cap;
  std::vector<float3> out;
  std::vector<int> angles;
  resampleStrand(std::vector<float3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 3, {.angleTest = true, .angleThreshold = 90.0f},
                 out, angles);
  EXPECT_TRUE(angles.empty());
  EXPECT_EQ(cap.takeConsole(), "★Λ v 二二 v壹\n");
}

}  // namespace
}  // namespace sl::hair
