// The vertex grid against the sorted index it stands in for, on random
// scenes with ties, duplicates, flat and clumped shapes and centres far
// outside: the same count (or the same tie), the same points in the same
// order, the same distance bits, unless the grid leaves a far centre to the
// index.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "hair/search/nearest_points.h"
#include "hair/weights/vertex_grid.h"
#include "tests/support/seeded_draw.h"

namespace sl::hair {
namespace {

using test::Draw;

enum class Shape { lattice, shell, plane, line, clump, allEqual, box, count };

float3 pointOf(Shape shape, Draw& d) {
  switch (shape) {
    case Shape::lattice:  // equal distances and duplicates
      return {static_cast<float>(d.below(9)) * 0.25f, static_cast<float>(d.below(9)) * 0.25f,
              static_cast<float>(d.below(3)) * 0.25f};
    case Shape::shell: {
      const float z = d.unit();
      const float a = d.between(0.0f, 6.2831853f);
      const float r = std::sqrt(1.0f - z * z);
      return {r * std::cos(a), r * std::sin(a), z};
    }
    case Shape::plane:
      return {d.between(0, 4), d.between(0, 1), 2.0f};
    case Shape::line:
      return {static_cast<float>(d.below(40)) * 0.125f, 0.0f, 0.0f};
    case Shape::clump:  // a dense clump and a few points far away
      return d.below(20) == 0 ? float3{d.between(-500, 500), d.between(-500, 500), d.between(-500, 500)}
                              : float3{d.between(0, 0.01f), d.between(0, 0.01f), d.between(0, 0.01f)};
    case Shape::allEqual:
      return {0.5f, -1.0f, 3.0f};
    case Shape::box:
    case Shape::count:
      break;
  }
  return {d.between(-1, 1), d.between(-1, 1), d.between(-1, 1)};
}

bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

TEST(VertexGrid, FindsWhatTheSortedIndexFinds) {
  int settled = 0;
  int tied = 0;
  int far = 0;
  for (std::uint32_t seed = 1; seed <= 210; ++seed) {
    SCOPED_TRACE(testing::Message() << "scene " << seed);
    Draw d(seed);
    const auto shape = static_cast<Shape>(seed % static_cast<std::uint32_t>(Shape::count));
    const int n = 1 + d.below(seed % 3 == 0 ? 6 : (seed % 3 == 1 ? 400 : 5000));
    std::vector<float3> points;
    for (int i = 0; i < n; ++i) points.push_back(pointOf(shape, d));
    const VertexGrid grid(points);
    ASSERT_TRUE(grid.usable());
    const NearestPointIndex index(points);
    for (int q = 0; q < 40; ++q) {
      // On a point, near the points, or far outside them.
      const int kind = d.below(3);
      const float3 p = kind == 0 ? points[static_cast<std::size_t>(d.below(n))] : pointOf(shape, d);
      const float reach = kind == 2 ? 30.0f : 0.05f;
      const float3 centre = p + float3{d.between(-reach, reach), d.between(-reach, reach), d.between(-reach, reach)};
      for (std::size_t k : {std::size_t{1}, std::size_t{4}, std::size_t{6}}) {
        std::vector<NearPoint> byGrid(k, {-7, -7.0f}), byIndex(k, {-7, -7.0f});
        const int a = grid.nearestUnlessTied(centre, byGrid);
        if (a == VertexGrid::kFarFromPoints) {
          ++far;
          continue;
        }
        ASSERT_EQ(a, index.nearestUnlessTied(centre, -1.0f, byIndex)) << "query " << q << ", k " << k;
        (a < 0 ? tied : settled) += 1;
        for (int i = 0; i < a; ++i) {
          const auto at = static_cast<std::size_t>(i);
          ASSERT_EQ(byGrid[at].index, byIndex[at].index) << "query " << q << ", k " << k << ", point " << i;
          ASSERT_TRUE(sameBits(byGrid[at].distance, byIndex[at].distance)) << "query " << q << ", point " << i;
        }
      }
    }
  }
  EXPECT_GT(settled, 10000);
  EXPECT_GT(tied, 1000);
  // Some centres far outside are left to the sorted index.
  EXPECT_GT(far, 0);
}

TEST(VertexGrid, LeavesToTheOtherSearchesWhatItCannotServe) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<NearPoint> out(2);
  EXPECT_FALSE(VertexGrid(std::vector<float3>{}).usable());
  EXPECT_FALSE(VertexGrid(std::vector<float3>{{0, 0, 0}, {inf, 0, 0}}).usable());
  EXPECT_FALSE(VertexGrid(std::vector<float3>{{0, 0, 0}, {1e20f, 0, 0}}).usable());
  const VertexGrid grid(std::vector<float3>{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  EXPECT_EQ(grid.nearestUnlessTied({inf, 0, 0}, out), -1);
  std::vector<NearPoint> tooMany(VertexGrid::kMostKept);
  EXPECT_EQ(grid.nearestUnlessTied({0, 0, 0}, tooMany), -1);
  EXPECT_EQ(grid.nearestUnlessTied({0, 0, 0}, std::span<NearPoint>{}), 0);
  // All three when fewer than asked; a tie for the nearest.
  std::vector<NearPoint> four(4);
  EXPECT_EQ(grid.nearestUnlessTied({0.9f, 0, 0}, four), 3);
  EXPECT_EQ(four[0].index, 1);
  std::vector<NearPoint> one(1);
  EXPECT_EQ(grid.nearestUnlessTied({2, 0, 0}, one), -1);
}

}  // namespace
}  // namespace sl::hair
