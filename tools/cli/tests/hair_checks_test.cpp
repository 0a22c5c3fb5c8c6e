// The hair checks' arithmetic: the scalp distance against every triangle
// tried in turn, near the scalp and far off it; the length outliers.
#include "tools/cli/hair_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace sl::cli {
namespace {

using hostbuild::Vec3;

double bruteDistance(const MeshShape& scalp, const Vec3& p) {
  // Each triangle sampled densely: an upper bound close to the distance.
  double best = INFINITY;
  for (const auto& face : scalp.faces) {
    for (std::size_t c = 1; c + 1 < face.size(); ++c) {
      const Vec3& a = scalp.positions[face[0]];
      const Vec3& b = scalp.positions[face[c]];
      const Vec3& d = scalp.positions[face[c + 1]];
      constexpr int kSteps = 40;
      for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; i + j <= kSteps; ++j) {
          const double u = i / double(kSteps), v = j / double(kSteps), w = 1 - u - v;
          double s = 0;
          for (std::size_t k = 0; k < 3; ++k) {
            const double q = w * a[k] + u * b[k] + v * d[k] - p[k];
            s += q * q;
          }
          best = std::min(best, std::sqrt(s));
        }
      }
    }
  }
  return best;
}

TEST(ScalpDistance, MatchesEveryTriangleTriedNearAndFar) {
  // A bumpy grid, so that triangles face every way.
  MeshShape scalp = hostbuild::gridShape(6, 5, 0.2f);
  for (auto& p : scalp.positions) p[2] = 0.1f * std::sin(7.0f * p[0]) * std::cos(5.0f * p[1]);
  const ScalpDistance distance(scalp);
  std::mt19937 random(7);
  const struct {
    const char* what;
    float spread;
  } ranges[] = {{"near", 0.3f}, {"around", 2.0f}, {"far", 60.0f}};
  for (const auto& range : ranges) {
    std::uniform_real_distribution<float> coordinate(-range.spread, range.spread);
    for (int i = 0; i < 40; ++i) {
      const Vec3 p{coordinate(random) + 0.6f, coordinate(random) + 0.5f, coordinate(random)};
      const double exact = distance.to(p), sampled = bruteDistance(scalp, p);
      // The samples lie on the triangles: never nearer than the distance,
      // and within a sample spacing of it.
      EXPECT_LE(exact, sampled + 1e-6) << range.what;
      EXPECT_NEAR(exact, sampled, 0.01) << range.what;
    }
  }
}

TEST(LengthOutliers, TellHairsFarLongerThanTheMedian) {
  const auto hair = [](float length) { return Strand{{0, 0, 0}, {0, 0, length}}; };
  const struct {
    const char* what;
    std::vector<Strand> hairs;
    std::vector<std::size_t> outliers;
  } cases[] = {
      {"alike", {hair(1), hair(1.2f), hair(0.8f)}, {}},
      {"one stray", {hair(1), hair(3e38f), hair(1.1f), hair(0.9f)}, {1}},
      {"twice as long is not far", {hair(1), hair(2), hair(1)}, {}},
      {"all of length 0", {hair(0), hair(0)}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(lengthOutliers(c.hairs).hairs, c.outliers) << c.what;
  std::vector<Strand> hairs{hair(1), hair(5), hair(2)};
  EXPECT_EQ(leaveOutLongerThan(hairs, 2.0), 1u);
  EXPECT_EQ(hairs.size(), 2u);
}

}  // namespace
}  // namespace sl::cli
