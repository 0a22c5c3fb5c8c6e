// The geometry of strip rows: width and V along the hair, the row vertices
// of each kind with their bow, and the quads with their UV corners.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "hair/strip/strip_kind.h"
#include "hair/strip/strip_profile.h"
#include "hair/strip/strip_row.h"
#include "tests/math/math_expect.h"

namespace sl::hair {
namespace {

std::vector<float> vAlong(int n, float uvScale) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(rowV(i, n, uvScale));
  return v;
}

TEST(StripProfile, VRunsFromRootToTip) {
  const std::vector<float> three = vAlong(3, 1.0f);
  const std::vector<float> five = vAlong(5, 1.0f);
  const float expected3[] = {0.995f, 0.5f, 0.005f};
  const float expected5[] = {0.995f, 0.7475f, 0.5f, 0.2525f, 0.005f};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(three[static_cast<std::size_t>(i)], expected3[i], 1e-6f) << i;
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(five[static_cast<std::size_t>(i)], expected5[i], 1e-6f) << i;
  // A smaller UV scale pulls the inner rows towards the middle.
  EXPECT_LT(rowV(1, 5, 0.5f), rowV(1, 5, 1.0f));
  EXPECT_GT(rowV(3, 5, 0.5f), rowV(3, 5, 1.0f));
}

// Every UV scale keeps the Vs inside the atlas, falling from the root's
// 0.995 to the tip's 0.005; those above 1 bend as 1 does.
TEST(StripProfile, EveryUvScaleKeepsVInsideTheAtlas) {
  const float scales[] = {-1.0f, 0.0f, 0.01f, 0.3f, 1.0f, 1.01f, 2.0f, 4.0f, 100.0f, 1e30f};
  for (const float f : scales) {
    for (int n = 2; n <= 200; ++n) {
      const std::vector<float> v = vAlong(n, f);
      for (int i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        EXPECT_GE(v[at], 0.005f) << f << " " << n << " " << i;
        EXPECT_LE(v[at], 0.995f) << f << " " << n << " " << i;
        if (i > 0) {
          EXPECT_LT(v[at], v[at - 1]) << f << " " << n << " " << i;
        }
        if (f > 1.0f) {
          EXPECT_EQ(v[at], rowV(i, n, 1.0f)) << f << " " << n << " " << i;
        }
      }
    }
  }
}

TEST(StripProfile, WidthFromRootOverMiddleToTip) {
  const WidthProfile linear{1.0f, 0.5f, 0.1f, 0.0f};
  // Nine points: middle index 4; exponent 0 changes the width linearly.
  EXPECT_FLOAT_EQ(widthAt(linear, 0, 9), 1.0f);
  EXPECT_FLOAT_EQ(widthAt(linear, 2, 9), 0.75f);
  EXPECT_FLOAT_EQ(widthAt(linear, 4, 9), 0.5f);
  EXPECT_FLOAT_EQ(widthAt(linear, 6, 9), 0.3f);
  EXPECT_FLOAT_EQ(widthAt(linear, 8, 9), 0.1f);
  const WidthProfile curved{1.0f, 0.5f, 0.1f, 1.0f};
  EXPECT_FLOAT_EQ(widthAt(curved, 2, 9), 0.625f);  // 0.5 + 0.5 * (2/4)^2
  // Two points have no middle: root and tip width.
  EXPECT_FLOAT_EQ(widthAt(curved, 0, 2), 1.0f);
  EXPECT_FLOAT_EQ(widthAt(curved, 1, 2), 0.1f);
}

TEST(StripKind, BowConstants) {
  EXPECT_NEAR(kind3Spread(0.0f), 1.0f / 3.0f, 1e-6f);
  float c = 0, s = 0;
  kind4Arc(0.0f, c, s);
  EXPECT_EQ(c, 0.25f);
  EXPECT_EQ(s, 0.0f);
  kind4Arc(1.0f, c, s);
  EXPECT_NEAR(c, 0.353553f, 1e-5f);
  EXPECT_NEAR(s, 0.146447f, 1e-5f);
  const StripKind closedOne = makeStripKind(1, true, 0, false, 0);
  EXPECT_FALSE(closedOne.closed);  // a single column never closes
  EXPECT_EQ(makeStripKind(3, true, 0, false, 0).polygonsPerRow, 4);
  EXPECT_FLOAT_EQ(makeStripKind(4, false, 0, true, 0.5f).widthScale, 2.5f);
}

// A row at the origin, side along +x, hair along +y: the bow bulges to
// t × s = -z.
std::vector<float3> row(int columns, float bow, float h = 0.5f) {
  const StripKind kind = makeStripKind(columns, false, bow, false, 0);
  std::vector<float3> out(static_cast<std::size_t>(columns + 1));
  rowVertices(kind, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, h, {0, 0, 0}, out);
  return out;
}

TEST(StripRow, WithoutBowTheRowIsEvenlySpacedOnTheSide) {
  for (int k = 1; k <= 4; ++k) {
    const std::vector<float3> r = row(k, 0.0f);
    for (int j = 0; j <= k; ++j) {
      const float x = 0.5f - static_cast<float>(j) / static_cast<float>(k);
      EXPECT_TRUE(test::near3(r[static_cast<std::size_t>(j)], {x, 0, 0}, 1e-6f)) << "kind " << k << " column " << j;
    }
  }
}

TEST(StripRow, FullBowPutsKindFourOnTheCircleAt45Degrees) {
  const std::vector<float3> r = row(4, 1.0f);
  const float d = 0.353553f;
  EXPECT_TRUE(test::near3(r[0], {0.5f, 0, 0}, 1e-6f));
  EXPECT_TRUE(test::near3(r[1], {d, 0, -d}, 1e-5f));
  EXPECT_TRUE(test::near3(r[2], {0, 0, -0.5f}, 1e-6f));
  EXPECT_TRUE(test::near3(r[3], {-d, 0, -d}, 1e-5f));
  EXPECT_TRUE(test::near3(r[4], {-0.5f, 0, 0}, 1e-6f));
}

TEST(StripRow, KindThreeEdgesHaveEqualLength) {
  const std::vector<float3> r = row(3, 0.7f);
  const float a = length(r[1] - r[0]);
  EXPECT_NEAR(length(r[2] - r[1]), a, 1e-5f);
  EXPECT_NEAR(length(r[3] - r[2]), a, 1e-5f);
}

TEST(StripRow, RootExtensionMovesTheWholeRow) {
  const StripKind kind = makeStripKind(2, false, 1.0f, false, 0);
  std::vector<float3> moved(3), plain(3);
  rowVertices(kind, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.5f, {0, -0.2f, 0}, moved);
  rowVertices(kind, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.5f, {0, 0, 0}, plain);
  for (int j = 0; j < 3; ++j) EXPECT_TRUE(test::near3(moved[static_cast<std::size_t>(j)], plain[static_cast<std::size_t>(j)] + float3{0, -0.2f, 0}, 1e-6f));
}

float3 quadNormal(const std::vector<float3>& v, std::span<const std::uint32_t> q) {
  return cross(v[q[1]] - v[q[0]], v[q[2]] - v[q[1]]);
}

// Four rows at once are, bit for bit, the rows made one at a time: for every
// kind and bow, on random rows, rows without a side or a bow normal, and rows
// holding a NaN or an infinity.
TEST(StripRow, FourRowsAtOnceAreTheRowsOneAtATime) {
  std::mt19937 random(11);
  const auto coordinate = [&] { return static_cast<float>(static_cast<int>(random() % 2001) - 1000) / 317.0f; };
  const auto vector = [&](int row) -> float3 {
    if (row % 9 == 4) return {0, 0, 0};
    if (row % 13 == 7) return {coordinate(), std::nanf(""), coordinate()};
    if (row % 17 == 5) return {INFINITY, coordinate(), coordinate()};
    return {coordinate(), coordinate(), coordinate()};
  };
  // NaN against NaN of either sign: which NaN the scalar code gives follows
  // the compiler's choice of operand order.
  const auto same = [](const float3& a, const float3& b) {
    const auto equal = [](float x, float y) {
      return std::isnan(x) ? std::isnan(y) : std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y);
    };
    return equal(a.x, b.x) && equal(a.y, b.y) && equal(a.z, b.z);
  };
  const auto check = [&]<int Columns>(const StripKind& kind) {
    constexpr int rowSize = Columns + 1;
    for (int round = 0; round < 200; ++round) {
      float3 p[4], s[4], t[4], shift[4];
      alignas(16) float h[4];
      for (int l = 0; l < 4; ++l) {
        p[l] = vector(round * 4 + l);
        s[l] = vector(round * 4 + l + 1);
        t[l] = vector(round * 4 + l + 2);
        shift[l] = l == 0 ? vector(round) : float3{0, 0, 0};
        h[l] = coordinate();
      }
      float3 one[4 * rowSize], four[4 * rowSize];
      for (int l = 0; l < 4; ++l) rowVerticesOf<Columns>(kind, p[l], s[l], t[l], h[l], shift[l], one + l * rowSize);
      rowVerticesLanes<Columns>(kind, loadLanes(p), loadLanes(s), loadLanes(t), _mm_load_ps(h), loadLanes(shift), four);
      for (int v = 0; v < 4 * rowSize; ++v) {
        EXPECT_TRUE(same(one[v], four[v])) << Columns << " columns, round " << round << ", vertex " << v;
      }
    }
  };
  for (const float bow : {0.0f, 0.35f, 1.0f}) {
    check.operator()<1>(makeStripKind(1, false, bow, false, 0));
    check.operator()<2>(makeStripKind(2, false, bow, false, 0));
    check.operator()<3>(makeStripKind(3, false, bow, false, 0));
    check.operator()<4>(makeStripKind(4, false, bow, false, 0));
  }
}

TEST(StripRow, QuadsFaceTheBowSideAndClosedTubesFaceOutward) {
  // Two rows of a kind-2 strip with full bow, one unit apart along +y.
  const StripKind open = makeStripKind(2, false, 1.0f, false, 0);
  const StripKind closed = makeStripKind(2, true, 1.0f, false, 0);
  std::vector<float3> v(6);
  rowVertices(open, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.5f, {0, 0, 0}, std::span(v).subspan(0, 3));
  rowVertices(open, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, 0.5f, {0, 0, 0}, std::span(v).subspan(3, 3));
  PolygonLists quads, cornerEdges;
  EdgePairs edges;
  UvList uvs;
  appendStripQuads(closed, 0, 2, quads, cornerEdges, edges);
  const float vOf[] = {0.995f, 0.5f};
  const std::int32_t rows[] = {0, 1};
  appendStripUvs(closed, rows, vOf, uvs);
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads, (PolygonLists{{0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}}));  // the closing quad last
  const float3 front = cross(float3{0, 1, 0}, float3{1, 0, 0});  // t × s
  EXPECT_GT(dot(quadNormal(v, quads[0]), front), 0.0f);
  EXPECT_GT(dot(quadNormal(v, quads[1]), front), 0.0f);
  // The tube's centre lies inside: every face points away from it.
  const float3 centre = (v[0] + v[1] + v[2] + v[3] + v[4] + v[5]) * (1.0f / 6.0f);
  for (const auto q : quads) EXPECT_GT(dot(quadNormal(v, q), v[q[0]] - centre), 0.0f);

  ASSERT_EQ(uvs.size(), 3u);
  EXPECT_EQ(uvs[0][0].u, 0.111f);
  EXPECT_EQ(uvs[0][1].u, 0.207f);
  EXPECT_EQ(uvs[0][2].v, 0.5f);
  EXPECT_EQ(uvs[0][0].v, 0.995f);
  EXPECT_EQ(uvs[2][0].u, 0.303f);
  EXPECT_EQ(uvs[2][1].u, 0.111f);
  EXPECT_EQ(uvs[2][2].u, 0.111f);
  EXPECT_EQ(uvs[2][3].u, 0.303f);
}

}  // namespace
}  // namespace sl::hair
