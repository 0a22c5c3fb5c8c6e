/*
 * Checks the curve fitted through a list of points: its handles, its samples, the reports on bad
 * input, and the tables behind the handle lengths. A test sets the points, then calls 贝兹3 with one
 * sample count per span, which computes the handles in the nodes and then the samples. Replacing
 * the points leaves the old samples in place until the next successful fit. Several tests compare
 * a fast or reused path with the plain one and demand identical bits, because a kept result stands
 * in for a fresh one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "math/bezier.h"
#include "math/handle_shares.h"
#include "math/table_lookup.h"
#include "tests/math/math_expect.h"
#include "tests/support/capture.h"

namespace sl {
namespace {

using test::near3;
using testing::EndsWith;
using testing::HasSubstr;

// Sets nodes only; nothing is sampled until 贝兹3 runs. The name reappears in the expected
// out-of-range messages.
卍贝兹 curveThrough(const std::vector<float3>& points) {
  卍贝兹 curve;
  curve.name = "发7";
  curve.setPoints(points);
  return curve;
}

TEST(Bezier3, EvenlySpacedLineSamplesEvenly) {
  const float3 start{1, 2, 3}, step{2, -1, 2};
  卍贝兹 curve = curveThrough({start, start + step, start + 2.0f * step});
  贝兹3(std::vector<int>{4, 4}, curve);
  // One start point plus 4 samples for each of the two spans: 1 + 4 + 4 = 9.
  ASSERT_EQ(curve.sampleCount(), 9);
  ASSERT_EQ(curve.samples().size(), 9u);
  for (int j = 0; j < 9; ++j) {
    SCOPED_TRACE(j);
    EXPECT_TRUE(near3(curve.samples()[j], start + step * (static_cast<float>(j) * 0.25f), 2e-6f));
  }
  // Handles are a third of each edge, and stay in the nodes.
  EXPECT_TRUE(near3(curve.node(0).rightOffset, step * (1.0f / 3), 1e-6f));
  // leftHandle is an absolute position, whereas leftOffset and rightOffset are relative to their
  // node; hence start is added here only.
  EXPECT_TRUE(near3(curve.node(1).leftHandle, start + step * (2.0f / 3), 1e-6f));
  EXPECT_TRUE(near3(curve.node(2).leftOffset, step * (-1.0f / 3), 1e-6f));
}

TEST(Bezier3, RightAngleHandlesAreAboutPoint311OfEachEdge) {
  // Edges of unequal length: 2 towards the first node, 1 towards the last.
  const float3 corner{0, 0, 0}, first{2, 0, 0}, last{0, 1, 0};
  卍贝兹 curve = curveThrough({first, corner, last});
  // 41 × (float)(1/41) falls short of 1.
  贝兹3(std::vector<int>{41, 47}, curve);
  // The edges meet at 90°, and half of that is 0.785398 rad: 0.75 / (2 · 0.7071 + 1) ≈ 0.3107. The
  // share is multiplied by each edge's own length, giving 0.621 on the edge of length 2 and 0.311
  // on the edge of length 1.
  const float share = 0.75f / (2.0f * std::cos(0.785398163f) + 1.0f);
  const float kl = 2.0f * share, kr = share;
  const float r = 0.70710678f;  // the tangent runs along (−1, 1, 0)/√2
  const BezierNode& c = curve.node(1);
  EXPECT_TRUE(near3(c.leftOffset, {kl * r, -kl * r, 0}, 1e-3f));
  EXPECT_TRUE(near3(c.rightOffset, {-kr * r, kr * r, 0}, 1e-3f));
  EXPECT_NEAR(length(c.leftOffset) / 2.0f, 0.311f, 1e-3f);
  EXPECT_NEAR(length(c.rightOffset), 0.311f, 1e-3f);
  // Every span ends exactly on its node.
  ASSERT_EQ(curve.sampleCount(), 89);
  // Exact comparison, without a tolerance. The nodes sit at the running sums of the counts: 0, 41
  // and 41 + 47 = 88.
  EXPECT_EQ(curve.samples()[0], first);
  EXPECT_EQ(curve.samples()[41], corner);
  EXPECT_EQ(curve.samples()[88], last);
}

TEST(Bezier3, SpanWithoutSamplesIsSkipped) {
  // The start point comes first, then each span adds its samples up to and including its end node.
  // The skipped middle span adds nothing, so its end node (2, 0, 0) is absent and the list runs
  // from 1 straight to 2.5.
  const std::vector<float3> expected{{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {2.5f, 0, 0}, {3, 0, 0}};
  for (const int none : {0, -2}) {
    SCOPED_TRACE(none);
    卍贝兹 curve = curveThrough({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    贝兹3(std::vector<int>{2, none, 2}, curve);
    ASSERT_EQ(curve.samples().size(), expected.size());
    for (std::size_t j = 0; j < expected.size(); ++j) {
      SCOPED_TRACE(j);
      EXPECT_TRUE(near3(curve.samples()[j], expected[j], 1e-6f));
    }
  }
}

// With a single span the count is ignored: 10 is asked for and just the two points come back.
TEST(Bezier3, TwoNodesSampleToThemselves) {
  const float3 a{1, 2, 3}, b{4, 5, 6};
  卍贝兹 curve = curveThrough({a, b});
  贝兹3(std::vector<int>{10}, curve);
  EXPECT_EQ(curve.samples(), (std::vector<float3>{a, b}));
  EXPECT_EQ(curve.sampleCount(), 2);
}

TEST(Bezier3, BrokenPreconditionsReportAndKeepTheSamples) {
  struct Case {
    const char* what;
    std::vector<float3> points;
    std::vector<int> counts;
    const char* message;
    const char* condition;
  };
  // The counts must number one less than the points. Three points with three counts give 3 + 1 ≠
  // 3, and with one count 1 + 1 ≠ 3. The single node has an empty count list, 0 + 1 = 1, so only
  // the node-number check can fire.
  const Case cases[] = {
      {"one node", {{0, 0, 0}}, {}, "★the node number to this start link is less than 2", "ii网点数 ＜ 2"},
      {"counts too long", {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, {2, 2, 2}, "__", "V节序φ.size()+1!=贝兹～__.isize"},
      {"counts too short", {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}, {2}, "__", "V节序φ.size()+1!=贝兹～__.isize"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    卍贝兹 curve = curveThrough({{5, 5, 5}, {6, 5, 5}, {7, 6, 5}});
    // A valid fit first, so that there are samples which the failing call could damage.
    贝兹3(std::vector<int>{2, 2}, curve);
    const std::vector<float3> before = curve.samples();
    curve.setPoints(c.points);
    test::Capture cap;
    贝兹3(c.counts, curve);
    EXPECT_EQ(curve.samples(), before);
    // Exactly one box: the call stops at its first broken condition.
    ASSERT_EQ(cap.boxes().size(), 1u);
    EXPECT_EQ(cap.boxes()[0].title, "assertion failure");
    const std::string& body = cap.boxes()[0].body;
    EXPECT_THAT(body, HasSubstr(std::string("★!!!出错:") + c.message + "\n  名 : ◆ · 条件 : " + c.condition + "  \n"));
    EXPECT_THAT(body, HasSubstr("  函数 : 贝兹3 \n"));
    EXPECT_THAT(body, EndsWith(" 文件 : VelmorLib/math/QRX_math_贝兹3"));
  }
}

// A fit may be kept only where fitting again would give it unchanged.
TEST(BezierFittedTo, HoldsOnlyForTheSamePointsAndSpanCounts) {
  const std::vector<float3> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  卍贝兹 curve = curveThrough(points);
  贝兹3(std::vector<int>{4, 4}, curve);
  // The last argument is one count for all spans, so 4 matches the list {4, 4}.
  EXPECT_TRUE(fittedTo(curve, points, 4));
  EXPECT_FALSE(fittedTo(curve, points, 5));
  std::vector<float3> moved = points;
  moved[1].y = -0.0f;  // equal as a number, another bit pattern
  EXPECT_FALSE(fittedTo(curve, moved, 4));
  moved = points;
  moved.pop_back();
  EXPECT_FALSE(fittedTo(curve, moved, 4));
  EXPECT_FALSE(fittedTo(curveThrough(points), points, 4));  // never sampled

  // Two points sample to themselves whatever the count; one point is
  // always fitted again, for its report.
  const std::vector<float3> pair = {points[0], points[1]};
  卍贝兹 two = curveThrough(pair);
  贝兹3(std::vector<int>{4}, two);
  // Fitted with 4 and still accepted for 9, since the samples would be the same two points.
  EXPECT_TRUE(fittedTo(two, pair, 9));
  const std::vector<float3> single = {points[0]};
  EXPECT_FALSE(fittedTo(curveThrough(single), single, 4));
}

// Blend weights and span counts kept from curve to curve must follow the
// counts of each call: a fitter or shared blends give what fresh ones give.
TEST(BezierReuse, KeptWeightsFollowEachCallsCounts) {
  const std::vector<float3> bent = {{0, 0, 0}, {1, 0.2f, 0}, {1.5f, 1, 0.3f}, {1, 2, 0}};
  SpanBlends shared;
  // From one list to the next some spans change their count and others keep it: the middle span
  // stays at 5 and then drops to 4, and the first ends at 0. Blends kept under a stale count would
  // change the samples.
  const std::vector<std::vector<int>> countLists = {{3, 5, 1}, {5, 5, 2}, {0, 4, 3}};
  for (const std::vector<int>& counts : countLists) {
    卍贝兹 kept = curveThrough(bent);
    卍贝兹 fresh = curveThrough(bent);
    贝兹3(counts, kept, shared);
    贝兹3(counts, fresh);
    EXPECT_EQ(kept.samples(), fresh.samples());
  }
  BezierFitter fitter(6);
  // The point count shrinks from 4 to 2 and grows again to 3, so anything left in the fitter from
  // a longer curve would show.
  for (const std::size_t n : {std::size_t{4}, std::size_t{2}, std::size_t{3}}) {
    const std::vector<float3> points(bent.begin(), bent.begin() + static_cast<std::ptrdiff_t>(n));
    卍贝兹 fitted;
    // fit puts the points into the empty curve itself, and its 6 applies to every span; the fresh
    // curve needs the n − 1 counts written out.
    fitter.fit(fitted, points);
    卍贝兹 fresh = curveThrough(points);
    贝兹3(std::vector<int>(n - 1, 6), fresh);
    EXPECT_EQ(fitted.samples(), fresh.samples()) << n;
    EXPECT_TRUE(fittedTo(fitted, points, 6)) << n;
  }
}

// Index −1 gives the first node and 3 the last, each after one printed line. The limit printed as
// size一 is the size less one, here 2.
TEST(BezierNodeAccess, OutOfRangeIndicesPrintAndClamp) {
  test::Capture cap;
  卍贝兹 curve = curveThrough({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  EXPECT_EQ(curve.node(-1).position, (float3{1, 0, 0}));
  EXPECT_EQ(cap.takeConsole(), "★★★[]卍贝兹2次越界:ξ ＜ 0 ,ξ = -1 , name=发7\n");
  EXPECT_EQ(curve.node(3).position, (float3{3, 0, 0}));
  EXPECT_EQ(cap.takeConsole(), "★★★[]卍贝兹2次越界:size一 ＜ ξ,ξ = 3  ,isize= 3,size一= 2, name=发7\n");
  EXPECT_EQ(curve.node(2).index, 2);
  EXPECT_EQ(curve.node(2).leftFactor, 1.0f);
  EXPECT_EQ(cap.console(), "");
}

TEST(BezierNodeAccess, EmptyCurveGivesAZeroNodeEveryTime) {
  test::Capture cap;
  卍贝兹 curve = curveThrough({});
  // Writes through the returned reference. The next call must hand out zeros again, so the 9s may
  // not survive in whatever node stands in for the missing one.
  curve.node(0).position = {9, 9, 9};
  EXPECT_EQ(cap.takeConsole(),
            "★★★[]卍贝兹2次越界:size一 ＜ ξ,ξ = 0  ,isize= 0,size一= -1, name=发7\n"
            "★★[]  isize= 0,name=发7\n");
  const BezierNode& again = curve.node(0);
  EXPECT_EQ(again.position, (float3{0, 0, 0}));
  EXPECT_EQ(again.rightFactor, 0.0f);
}

TEST(TableLookup, NearestKeySymmetryAndExactOutside) {
  struct Case {
    const char* what;
    float (*f)(float);
    float x;
    double expected;
  };
  // Keys lie 0.001 apart and the sign is handled apart from the magnitude. 0.4996 goes to key
  // 0.500, whose arc cosine is about 4.6e-4 away from that of 0.4996, far more than the tolerance,
  // so an exact evaluation would fail here. Below the first key and past the last one the exact
  // function is expected instead.
  const Case cases[] = {
      {"acos rounds up to its key", tableAcos, 0.4996f, std::acos(0.5)},
      {"acos of a negative", tableAcos, -0.5004f, 3.14159265 - std::acos(0.5)},
      {"acos at the last key", tableAcos, -1.0f, 3.14159265},
      {"acos below the first key", tableAcos, 0.0002f, std::acos(0.0002)},
      {"cos", tableCos, 0.7854f, std::cos(0.785)},
      {"cos of a negative", tableCos, -0.2504f, std::cos(0.250)},
      {"cos past the table", tableCos, 1.5f, std::cos(1.5)},
      {"square", tableSquare, 0.2506f, 0.251 * 0.251},
      {"square of a negative", tableSquare, -0.3f, 0.09},
      {"square of zero", tableSquare, 0.0f, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(c.f(c.x), c.expected, 1e-6);
  }
}

// The lookups find their key by multiplying and comparing with each key's
// least magnitude; it must be the key the division by the step gives, on
// both sides of every key's edge and outside the table.
TEST(TableLookup, KeysMatchTheDivisionAtEveryEdge) {
  using table_lookup::nearestKey;
  using table_lookup::nearestKeyByDivision;
  const table_lookup::Tables& t = table_lookup::tables();
  // An ASSERT inside a lambda leaves only the lambda, so the loops below go on after a mismatch.
  const auto check = [&](float x) {
    ASSERT_EQ(nearestKey(t, x), nearestKeyByDivision(x)) << x;
    ASSERT_EQ(nearestKey(t, -x), nearestKeyByDivision(-x)) << -x;
  };
  // Runs one past the last key: that extra bound is the first magnitude beyond the table, where
  // the key must be 0.
  for (int k = 1; k <= table_lookup::kKeys + 1; ++k) {
    // Neighbouring positive floats have neighbouring bit patterns, so adding to or subtracting
    // from the integer visits the eight floats from the edge upwards and the eight just below it.
    const std::uint32_t edge = std::bit_cast<std::uint32_t>(t.bound[static_cast<std::size_t>(k)]);
    ASSERT_EQ(nearestKeyByDivision(t.bound[static_cast<std::size_t>(k)]), k <= table_lookup::kKeys ? k : 0);
    for (std::uint32_t d = 0; d < 8; ++d) {
      check(std::bit_cast<float>(edge + d));
      check(std::bit_cast<float>(edge - 1 - d));
    }
  }
  for (int i = 0; i <= 12000; ++i) check(static_cast<float>(i) * 1e-4f);
  for (const float x : {0.0f, 1e-30f, 2.0f, 1e30f, std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()}) {
    check(x);
  }
}

// The tabled shares must be what the three lookups give for every cosine:
// on and between the keys, on both signs, and below the first key.
TEST(HandleShares, TabledSharesMatchTheThreeLookups) {
  // Comparing bit patterns also tells 0.0 from −0.0, which a float comparison would not.
  const auto same = [](float cosTheta) {
    const HandleShares tabled = handleShares(handle_shares::table(), cosTheta);
    const HandleShares looked = handleSharesOfAngle(tableAcos(cosTheta));
    ASSERT_EQ(std::bit_cast<std::uint32_t>(tabled.kept), std::bit_cast<std::uint32_t>(looked.kept)) << cosTheta;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(tabled.divisor), std::bit_cast<std::uint32_t>(looked.divisor)) << cosTheta;
  };
  // Covers −1 to 1 in steps of 0.00005, twenty to each key step, so cosines between the keys are
  // covered as well.
  for (int i = -20000; i <= 20000; ++i) same(static_cast<float>(i) * 5e-5f);
  for (const float c : {-1.0f, -0.0f, 0.0f, 0.0004f, -0.0004999f, 1.0f}) same(c);
}

}  // namespace
}  // namespace sl
