// The spatial indexes against the linear scans they stand in for: on many
// random scenes (fixed seeds) with ties, duplicates, skipped points, box
// limits and degenerate shapes, the indexed searches give exactly what the
// scans give, down to the order of the kept list and the bits of distances.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "hair/search/cell_order.h"
#include "hair/search/nearest_face.h"
#include "hair/search/nearest_live_points.h"
#include "hair/search/nearest_points.h"
#include "hair/search/point_order_tree.h"
#include "tests/support/seeded_draw.h"

namespace sl::hair {
namespace {

using test::Draw;

enum class Shape { lattice, box, sphere, line, plane, clump, allEqual, farOffset, sheet, count };

float3 pointOf(Shape shape, Draw& d) {
  switch (shape) {
    case Shape::lattice:  // few values per axis: equal distances and duplicates galore
      return {static_cast<float>(d.below(4)) * 0.5f, static_cast<float>(d.below(4)) * 0.5f,
              static_cast<float>(d.below(3)) * 0.5f};
    case Shape::box:
      return {d.between(-1, 1), d.between(-1, 1), d.between(-1, 1)};
    case Shape::sphere: {
      const float z = d.between(0.0f, 1.0f);
      const float a = d.between(0.0f, 6.2831853f);
      const float r = std::sqrt(1.0f - z * z);
      return {r * std::cos(a), r * std::sin(a), z};
    }
    case Shape::line:
      return {static_cast<float>(d.below(20)) * 0.25f, 0.0f, 0.0f};
    case Shape::plane:
      return {d.between(0, 4), d.between(0, 1), 2.0f};
    case Shape::clump:  // a dense clump and a few points far away
      return d.below(10) == 0 ? float3{d.between(-50, 50), d.between(-50, 50), d.between(-50, 50)}
                              : float3{d.between(0, 0.01f), d.between(0, 0.01f), d.between(0, 0.01f)};
    case Shape::allEqual:
      return {0.25f, -3.0f, 7.0f};
    case Shape::farOffset:  // spacing near the float step of the coordinates
      return {4096.0f + static_cast<float>(d.below(64)) * 0.0009765625f, 4096.0f + d.between(0, 0.05f), -4096.0f};
    case Shape::sheet:  // see sheetPoint; queries fall anywhere on it
      return {d.between(-1, 10), d.between(-1, 5), 0.0f};
    case Shape::count:
      break;
  }
  return {};
}

// Point i of a sheet of rows of 20, in row order as the vertices of a
// grid mesh come; on every other sheet the rows are slightly jittered.
float3 sheetPoint(int i, bool jitter, Draw& d) {
  const float wobble = jitter ? d.between(-0.01f, 0.01f) : 0.0f;
  return {static_cast<float>(i % 20) * 0.5f + wobble, static_cast<float>(i / 20) * 0.5f, 0.0f};
}

struct Scene {
  Shape shape;
  std::vector<float3> points;
  std::vector<float3> queries;
};

// Points sorted by position for half the scenes, so that runs of
// neighbouring indices lie close as in a mesh, and in drawn order for the
// rest; queries among the points, on them, and around them.
Scene sceneOf(std::uint32_t seed) {
  Draw d(seed);
  Scene scene{static_cast<Shape>(seed % static_cast<std::uint32_t>(Shape::count)), {}, {}};
  const int n = 1 + d.below(seed % 5 == 0 ? 12 : 300);
  for (int i = 0; i < n; ++i) {
    scene.points.push_back(scene.shape == Shape::sheet ? sheetPoint(i, seed % 4 < 2, d) : pointOf(scene.shape, d));
  }
  if (seed % 2 == 0 && scene.shape != Shape::sheet) {
    std::sort(scene.points.begin(), scene.points.end(), [](const float3& a, const float3& b) {
      return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    });
  }
  for (int q = 0; q < 12; ++q) {
    const int kind = d.below(3);
    const float3 p = kind == 0 ? scene.points[static_cast<std::size_t>(d.below(n))] : pointOf(scene.shape, d);
    scene.queries.push_back(kind == 2 ? p + float3{d.between(-2, 2), d.between(-2, 2), d.between(-2, 2)} : p);
  }
  return scene;
}

constexpr float kLimits[] = {-1.0f, 0.0f, 0.001f, 0.3f, 0.5f, 1.0f, 40.0f};
constexpr std::uint32_t kScenes = 400;

bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// ---- Nearest points: the list, its order and its distances

struct Skips {
  std::vector<std::uint8_t> flags;
  bool operator()(int j) const { return flags[static_cast<std::size_t>(j)] != 0; }
};

// No skips, a random third, or a prefix as the close-hair removal's visited hairs.
Skips skipsOf(int kind, std::size_t n, Draw& d) {
  Skips s{std::vector<std::uint8_t>(n, 0)};
  const std::size_t prefix = n / 2;
  for (std::size_t j = 0; j < n; ++j) {
    if (kind == 1) s.flags[j] = d.below(3) == 0 ? 1 : 0;
    if (kind == 2) s.flags[j] = j < prefix ? 1 : 0;
  }
  return s;
}

void expectSameList(const Scene& scene, const float3& q, const Skips& skips, float limit, std::size_t k,
                    const PointOrderTree& tree, Reach reach = Reach::box) {
  std::vector<NearPoint> linear(k, {-7, -7.0f});
  std::vector<NearPoint> indexed(k, {-7, -7.0f});
  const int a = nearestPoints(q, scene.points, skips, limit, linear, reach);
  const int b = nearestPoints(tree, q, skips, limit, indexed, reach);
  ASSERT_EQ(a, b) << "k " << k << " limit " << limit << " ball " << (reach == Reach::ball);
  for (std::size_t i = 0; i < k; ++i) {
    ASSERT_EQ(linear[i].index, indexed[i].index) << "slot " << i << " k " << k << " limit " << limit;
    ASSERT_TRUE(sameBits(linear[i].distance, indexed[i].distance)) << "slot " << i;
  }
}

TEST(NearestPointsIndex, GivesTheScansListInItsOrderOnRandomScenes) {
  for (std::uint32_t seed = 1; seed <= kScenes; ++seed) {
    SCOPED_TRACE(testing::Message() << "scene " << seed);
    const Scene scene = sceneOf(seed);
    const PointOrderTree tree(scene.points);
    Draw d(seed * 7919u);
    for (const float3& q : scene.queries) {
      const Skips skips = skipsOf(d.below(3), scene.points.size(), d);
      for (std::size_t k : {std::size_t{1}, std::size_t{2}, std::size_t{4}, std::size_t{9}, scene.points.size() + 3}) {
        for (float limit : kLimits) {
          for (Reach reach : {Reach::box, Reach::ball}) expectSameList(scene, q, skips, limit, k, tree, reach);
        }
      }
    }
  }
}

TEST(NearestPointsIndex, ScansLinearlyWhereAPositionOrTheCentreIsNotFinite) {
  const float inf = std::numeric_limits<float>::infinity();
  const Scene scene{Shape::box, {{0, 0, 0}, {inf, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}}, {{0.2f, 0, 0}}};
  const PointOrderTree damaged(scene.points);
  EXPECT_FALSE(damaged.usable());
  const Skips none{std::vector<std::uint8_t>(scene.points.size(), 0)};
  for (std::size_t k : {std::size_t{1}, std::size_t{3}}) expectSameList(scene, {0.2f, 0, 0}, none, -1.0f, k, damaged);

  const std::vector<float3> fine = {{0, 0, 0}, {1, 0, 0}};
  const PointOrderTree tree(fine);
  std::vector<NearPoint> linear(1), indexed(1);
  const float3 far{-inf, 0, 0};
  EXPECT_EQ(nearestPoints(far, fine, none, -1.0f, linear), nearestPoints(tree, far, none, -1.0f, indexed));
  EXPECT_EQ(linear[0].index, indexed[0].index);
}

// The index must pass over what cannot matter, or it is the scan again: on a
// row of points in order, a search near its start, or in a small box, looks
// at a small part of it. (Without a box, a search near the end meets every
// point as nearer than the kept ones: each changes the list.)
TEST(NearestPointsIndex, PassesOverRunsThatCannotChangeTheList) {
  std::vector<float3> row;
  for (int i = 0; i < 4096; ++i) row.push_back({static_cast<float>(i), 0.0f, 0.0f});
  const PointOrderTree tree(row);
  int looked = 0;
  const auto counting = [&looked](int) { return ++looked, false; };
  const auto none = [](int) { return false; };
  std::vector<NearPoint> out(4), linear(4);
  for (const auto& [x, limit] : {std::pair{3.2f, -1.0f}, std::pair{3.2f, 2.5f}, std::pair{4000.0f, 2.5f}}) {
    looked = 0;
    const float3 centre{x, 0, 0};
    ASSERT_EQ(nearestPoints(tree, centre, counting, limit, out), nearestPoints(centre, row, none, limit, linear));
    EXPECT_EQ(out[0].index, linear[0].index);
    EXPECT_LT(looked, 64) << x << " " << limit;
  }
}

// ---- Nearest points, nearest first: the scan's set where it is settled

bool nearerPair(const NearPoint& a, const NearPoint& b) {
  return a.distance != b.distance ? a.distance < b.distance : a.index < b.index;
}

// The distances of the points the scan would consider, nearest first.
std::vector<float> qualifyingDistances(const Scene& scene, const float3& q, float limit, Reach reach = Reach::box,
                                       const Skips* skips = nullptr) {
  std::vector<float> distances;
  for (std::size_t j = 0; j < scene.points.size(); ++j) {
    const float3& p = scene.points[j];
    const float d = length(p - q);
    if (skips != nullptr && (*skips)(static_cast<int>(j))) continue;
    if (limit > 0.0f && (reach == Reach::box ? outsideBox(q, p, limit) : d > limit)) continue;
    distances.push_back(d);
  }
  std::sort(distances.begin(), distances.end());
  return distances;
}

TEST(NearestPointsNearestFirst, GivesTheScansSetNearestFirstOrOwnsATie) {
  int settled = 0;
  int tied = 0;
  for (std::uint32_t seed = 1; seed <= kScenes; ++seed) {
    SCOPED_TRACE(testing::Message() << "scene " << seed);
    const Scene scene = sceneOf(seed);
    const NearestPointIndex index(scene.points);
    const Skips none{std::vector<std::uint8_t>(scene.points.size(), 0)};
    // Each search starts where the one before ended, wherever that was; the
    // first from past the last point.
    std::size_t start = scene.points.size() + 3;
    for (const float3& q : scene.queries) {
      for (std::size_t k : {std::size_t{1}, std::size_t{2}, std::size_t{4}}) {
        for (float limit : kLimits) {
          std::vector<NearPoint> linear(k, {-7, -7.0f});
          std::vector<NearPoint> first(k, {-7, -7.0f});
          std::vector<NearPoint> started(k, {-7, -7.0f});
          const int a = nearestPoints(q, scene.points, none, limit, linear);
          const int b = index.nearestUnlessTied(q, limit, first);
          ASSERT_EQ(index.nearestUnlessTied(q, limit, started, start), b);
          for (int i = 0; i < b; ++i) {
            ASSERT_EQ(started[static_cast<std::size_t>(i)].index, first[static_cast<std::size_t>(i)].index) << i;
            ASSERT_TRUE(sameBits(started[static_cast<std::size_t>(i)].distance, first[static_cast<std::size_t>(i)].distance));
          }
          if (b < 0) {
            // Only a tie between the k-th and the next point hands back.
            const std::vector<float> d = qualifyingDistances(scene, q, limit);
            ASSERT_GT(d.size(), k);
            EXPECT_EQ(d[k - 1], d[k]);
            ++tied;
            continue;
          }
          ASSERT_EQ(a, b) << "k " << k << " limit " << limit;
          std::sort(linear.begin(), linear.begin() + a, nearerPair);
          for (int i = 0; i < a; ++i) {
            ASSERT_EQ(linear[static_cast<std::size_t>(i)].index, first[static_cast<std::size_t>(i)].index) << i;
            ASSERT_TRUE(sameBits(linear[static_cast<std::size_t>(i)].distance, first[static_cast<std::size_t>(i)].distance));
          }
          ++settled;
        }
      }
    }
  }
  // The scenes hold both kinds, in earnest.
  EXPECT_GT(settled, 10000);
  EXPECT_GT(tied, 1000);
}

// Centres searched side by side, more of them than one group holds, give
// each what its own search gives; on some scenes one centre is not finite
// and its group is searched one by one.
TEST(NearestPointsNearestFirst, SearchesSideBySideAsOneByOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (std::uint32_t seed = 1; seed <= kScenes; ++seed) {
    SCOPED_TRACE(testing::Message() << "scene " << seed);
    const Scene scene = sceneOf(seed);
    const NearestPointIndex index(scene.points);
    std::vector<float3> centres = scene.queries;
    if (seed % 7 == 0) centres[seed % centres.size()] = {nan, 0, 0};
    for (std::size_t k : {std::size_t{1}, std::size_t{2}, std::size_t{4}}) {
      for (float limit : kLimits) {
        std::vector<NearPoint> out(k * centres.size(), {-7, -7.0f});
        std::vector<int> kept(centres.size(), -7);
        index.nearestUnlessTied(centres, limit, k, out, kept);
        for (std::size_t c = 0; c < centres.size(); ++c) {
          std::vector<NearPoint> alone(k, {-7, -7.0f});
          ASSERT_EQ(kept[c], index.nearestUnlessTied(centres[c], limit, alone)) << "centre " << c;
          for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(kept[c], 0)); ++i) {
            ASSERT_EQ(out[c * k + i].index, alone[i].index) << "centre " << c << " point " << i;
            ASSERT_TRUE(sameBits(out[c * k + i].distance, alone[i].distance)) << "centre " << c << " point " << i;
          }
        }
      }
    }
  }
}

TEST(NearestPointsNearestFirst, HandsBackWherePositionsOrTheCentreAreNotFinite) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<NearPoint> out(1);
  const NearestPointIndex damaged(std::vector<float3>{{0, 0, 0}, {inf, 0, 0}});
  EXPECT_EQ(damaged.nearestUnlessTied({0.2f, 0, 0}, -1.0f, out), -1);
  const std::vector<float3> centres = {{0.2f, 0, 0}, {0.7f, 0, 0}};
  std::vector<int> kept(2, 7);
  damaged.nearestUnlessTied(centres, -1.0f, 1, out, kept);  // room for one centre's point only
  EXPECT_EQ(kept, (std::vector<int>{-1, 7}));
  const std::vector<float3> fine = {{0, 0, 0}, {1, 0, 0}};
  const NearestPointIndex index(fine);
  EXPECT_EQ(index.nearestUnlessTied({inf, 0, 0}, -1.0f, out), -1);
  EXPECT_EQ(index.nearestUnlessTied({0.9f, 0, 0}, -1.0f, out), 1);
  EXPECT_EQ(out[0].index, 1);
}

// ---- Nearest points among those left: the scan's set, as points leave

// The points leave the set as the skips say, some at once and the rest
// between the searches, as the close-hair removal's searched hairs leave it;
// the replayed scan gives the scan's list itself.
TEST(NearestLivePoints, GivesTheScansSetAmongThePointsLeftOrOwnsATie) {
  int settled = 0;
  int tied = 0;
  for (std::uint32_t seed = 1; seed <= kScenes; ++seed) {
    SCOPED_TRACE(testing::Message() << "scene " << seed);
    const Scene scene = sceneOf(seed);
    const std::size_t n = scene.points.size();
    NearestLivePoints live(scene.points);
    Skips gone{std::vector<std::uint8_t>(n, 0)};
    Draw d(seed * 104729u);
    for (const float3& q : scene.queries) {
      for (int leaving = d.below(static_cast<int>(n / 4) + 2); leaving > 0; --leaving) {
        const int j = d.below(static_cast<int>(n));
        gone.flags[static_cast<std::size_t>(j)] = 1;
        live.remove(j);
      }
      live.remove(-1);
      live.remove(static_cast<int>(n));
      for (std::size_t k : {std::size_t{1}, std::size_t{2}, std::size_t{4}, std::size_t{11}, n + 3}) {
        for (float limit : kLimits) {
          std::vector<NearPoint> linear(k, {-7, -7.0f});
          std::vector<NearPoint> indexed(k, {-7, -7.0f});
          const std::size_t near = d.below(2) == 0 ? n + 5 : static_cast<std::size_t>(d.below(static_cast<int>(n)));
          const int a = nearestPoints(q, scene.points, gone, limit, linear, Reach::ball);
          std::vector<NearPoint> replayed(k, {-7, -7.0f});
          ASSERT_EQ(live.nearestByScan(q, limit, replayed), a);
          for (std::size_t i = 0; i < k; ++i) {
            ASSERT_EQ(replayed[i].index, linear[i].index) << "slot " << i;
            ASSERT_TRUE(sameBits(replayed[i].distance, linear[i].distance)) << "slot " << i;
          }
          const int b = live.nearestUnlessTied(q, near, limit, indexed);
          if (b < 0) {
            const std::vector<float> dist = qualifyingDistances(scene, q, limit, Reach::ball, &gone);
            ASSERT_GT(dist.size(), k);
            EXPECT_EQ(dist[k - 1], dist[k]);
            ++tied;
            continue;
          }
          ASSERT_EQ(a, b) << "k " << k << " limit " << limit;
          std::sort(linear.begin(), linear.begin() + a, nearerPair);
          for (int i = 0; i < a; ++i) {
            ASSERT_EQ(linear[static_cast<std::size_t>(i)].index, indexed[static_cast<std::size_t>(i)].index) << i;
            ASSERT_TRUE(sameBits(linear[static_cast<std::size_t>(i)].distance,
                                 indexed[static_cast<std::size_t>(i)].distance));
          }
          ++settled;
        }
      }
    }
  }
  EXPECT_GT(settled, 10000);
  EXPECT_GT(tied, 1000);
}

TEST(NearestLivePoints, HandsBackWherePositionsOrTheCentreAreNotFinite) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<NearPoint> out(1);
  const std::vector<float3> damagedPoints = {{0, 0, 0}, {inf, 0, 0}};
  NearestLivePoints damaged(damagedPoints);
  damaged.remove(1);
  EXPECT_EQ(damaged.nearestUnlessTied({0.2f, 0, 0}, 0, -1.0f, out), -1);
  EXPECT_EQ(damaged.nearestByScan({0.2f, 0, 0}, -1.0f, out), 1);
  EXPECT_EQ(out[0].index, 0);
  const std::vector<float3> fine = {{0, 0, 0}, {1, 0, 0}};
  NearestLivePoints live(fine);
  EXPECT_EQ(live.nearestUnlessTied({inf, 0, 0}, 0, -1.0f, out), -1);
  EXPECT_EQ(live.nearestUnlessTied({0.2f, 0, 0}, 0, -1.0f, out), 1);
  EXPECT_EQ(out[0].index, 0);
  live.remove(0);
  live.remove(0);
  EXPECT_EQ(live.nearestUnlessTied({0.2f, 0, 0}, 0, -1.0f, out), 1);
  EXPECT_EQ(out[0].index, 1);
  EXPECT_EQ(live.nearestUnlessTied({0.2f, 0, 0}, 0, 0.5f, out), 0);
  live.remove(1);
  EXPECT_EQ(live.nearestUnlessTied({0.2f, 0, 0}, 0, -1.0f, out), 0);
}

// ---- Cell order: every place once, neighbours together

bool takesEveryPlaceOnce(const std::vector<int>& order, std::size_t places) {
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (sorted[i] != static_cast<int>(i)) return false;
  }
  return sorted.size() == places;
}

TEST(CellOrder, TakesEveryPlaceOnceWithNeighboursTogether) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(cellOrder({}).empty());
  // Two clusters drawn interleaved, a point at infinity and one with a NaN.
  std::vector<float3> points;
  Draw d(7);
  for (int i = 0; i < 200; ++i) {
    const float offset = i % 2 == 0 ? 0.0f : 10.0f;
    points.push_back(float3{d.between(0, 1), d.between(0, 1), d.between(0, 1)} + float3{offset, offset, offset});
  }
  points.push_back({inf, 0, 0});
  points.push_back({0, nan, 0});
  const std::vector<int> order = cellOrder(points);
  EXPECT_TRUE(takesEveryPlaceOnce(order, points.size()));
  // The clusters each come in one stretch.
  int changes = 0;
  for (std::size_t i = 1; i < order.size(); ++i) {
    const auto a = static_cast<std::size_t>(order[i - 1]);
    const auto b = static_cast<std::size_t>(order[i]);
    if (a < 200 && b < 200 && a % 2 != b % 2) ++changes;
  }
  EXPECT_LE(changes, 1);
  // A flat set, and one with no finite point.
  EXPECT_TRUE(takesEveryPlaceOnce(cellOrder(std::vector<float3>(50, float3{1, 2, 3})), 50));
  EXPECT_TRUE(takesEveryPlaceOnce(cellOrder(std::vector<float3>(3, float3{nan, inf, -inf})), 3));
}

// ---- Nearest face centre: the face, with the box limit and its retry

// Every face in order, a thinned list in order, or a shuffled list with
// repeats and ids that name no face.
std::vector<int> faceListOf(int kind, int faces, Draw& d) {
  std::vector<int> list;
  for (int f = 0; f < faces; ++f) {
    if (kind != 1 || d.below(3) == 0) list.push_back(f);
  }
  if (kind == 2) {
    for (int extra = 0; extra < 4; ++extra) list.push_back(d.below(faces));
    list.push_back(-1);
    list.push_back(faces + 2);
    std::shuffle(list.begin(), list.end(), d.engine());
  }
  return list;
}

TEST(NearestFaceIndex, GivesTheScansFaceOnRandomScenes) {
  for (std::uint32_t seed = 1; seed <= kScenes; ++seed) {
    SCOPED_TRACE(testing::Message() << "scene " << seed);
    const Scene scene = sceneOf(seed);
    Draw d(seed * 104729u);
    const std::vector<int> list = faceListOf(d.below(3), static_cast<int>(scene.points.size()), d);
    const FaceCentreIndex index(scene.points, list);
    GatheredCentres gathered;
    gatherCentres(scene.points, list, gathered);
    for (const float3& q : scene.queries) {
      for (float limit : kLimits) {
        const int expected = nearestFaceCentre(q, scene.points, list, limit);
        ASSERT_EQ(nearestFaceCentre(index, q, limit), expected) << "limit " << limit;
        ASSERT_EQ(nearestFaceCentre(gathered, q, limit), expected) << "limit " << limit << ", gathered";
        const int expectedOrAny = nearestFaceCentreOrAny(q, scene.points, list, limit);
        ASSERT_EQ(nearestFaceCentreOrAny(index, q, limit), expectedOrAny) << "limit " << limit;
        ASSERT_EQ(nearestFaceCentreOrAny(gathered, q, limit), expectedOrAny) << "limit " << limit << ", gathered";
      }
    }
  }
}

// Seeds for a search of q whose answer lies at place answer: none, the
// answer, the last other place exactly as near (a tie the earlier place
// must still win; the lattice and duplicated faces give many), a few drawn
// places (bad seeds, or ones outside the limit box), and places past the list.
std::vector<int> seedsOf(const Scene& scene, const std::vector<int>& list, const float3& q, float limit, int answer,
                         Draw& d) {
  std::vector<int> seeds = {-1, answer, static_cast<int>(list.size()), static_cast<int>(list.size()) + 5};
  const auto distanceTo = [&](int place) {
    const int f = list[static_cast<std::size_t>(place)];
    if (f < 0 || static_cast<std::size_t>(f) >= scene.points.size()) return -1.0f;
    const float3& c = scene.points[static_cast<std::size_t>(f)];
    if (limit > 0.0f && outsideBox(q, c, limit)) return -1.0f;
    return std::max(length(c - q), 1e-5f);
  };
  if (answer >= 0) {
    for (int place = static_cast<int>(list.size()) - 1; place > answer; --place) {
      if (sameBits(distanceTo(place), distanceTo(answer))) {
        seeds.push_back(place);
        break;
      }
    }
  }
  for (int k = 0; k < 3 && !list.empty(); ++k) seeds.push_back(d.below(static_cast<int>(list.size())));
  return seeds;
}

TEST(NearestFaceIndex, GivesTheScansFaceFromAnySeedOnRandomScenes) {
  int tiedSeeds = 0;
  for (std::uint32_t seed = 1; seed <= kScenes; ++seed) {
    SCOPED_TRACE(testing::Message() << "scene " << seed);
    const Scene scene = sceneOf(seed);
    Draw d(seed * 7919u);
    const std::vector<int> list = faceListOf(d.below(3), static_cast<int>(scene.points.size()), d);
    const FaceCentreIndex index(scene.points, list);
    for (const float3& q : scene.queries) {
      for (float limit : kLimits) {
        const int expected = nearestFaceCentreOrAny(q, scene.points, list, limit);
        const FoundFace unseeded = nearestFaceFrom(index, q, limit, -1);
        ASSERT_EQ(unseeded.face, expected) << "limit " << limit;
        if (expected >= 0) {
          ASSERT_EQ(list[static_cast<std::size_t>(unseeded.place)], expected);
        }
        // The answer under the limit, or under the retry without it.
        const int limited = nearestFaceCentre(q, scene.points, list, limit);
        const float searched = limited >= 0 ? limit : 0.0f;
        const std::vector<int> seeds = seedsOf(scene, list, q, searched, unseeded.place, d);
        tiedSeeds += seeds.size() > 7 ? 1 : 0;
        for (int s : seeds) {
          const FoundFace found = nearestFaceFrom(index, q, limit, s);
          ASSERT_EQ(found.face, expected) << "limit " << limit << " seed " << s;
          ASSERT_EQ(found.place, unseeded.place) << "limit " << limit << " seed " << s;
        }
      }
    }
  }
  EXPECT_GT(tiedSeeds, 100);  // the scenes do try exactly tied seeds
}

// Points searched side by side, in groups of up to FaceCentreIndex::kLanes
// and beyond (the queries and points near them), each with a seed of its own
// (none, bad, past the list), some lanes pruned where others search on; on
// some scenes one point is not finite and the group is searched one by one.
TEST(NearestFaceIndex, SearchesSideBySideAsOneByOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (std::uint32_t seed = 1; seed <= kScenes; ++seed) {
    SCOPED_TRACE(testing::Message() << "scene " << seed);
    const Scene scene = sceneOf(seed);
    Draw d(seed * 15485863u);
    const std::vector<int> list = faceListOf(d.below(3), static_cast<int>(scene.points.size()), d);
    const FaceCentreIndex index(scene.points, list);
    std::vector<float3> points = scene.queries;
    while (points.size() < 2 * FaceCentreIndex::kLanes + 3) {
      const float3& q = scene.queries[points.size() % scene.queries.size()];
      points.push_back(q + float3{d.between(-0.1f, 0.1f), d.between(-0.1f, 0.1f), d.between(-0.1f, 0.1f)});
    }
    if (seed % 7 == 0) points[static_cast<std::size_t>(d.below(static_cast<int>(points.size())))] = {nan, 0, 0};
    for (float limit : kLimits) {
      std::vector<int> seeds;
      for (std::size_t k = 0; k < points.size(); ++k) seeds.push_back(d.below(static_cast<int>(list.size()) + 3) - 1);
      const std::size_t count = 1 + static_cast<std::size_t>(d.below(static_cast<int>(points.size())));
      std::vector<FoundFace> found(count);
      nearestFacesFrom(index, std::span(points).first(count), limit, seeds, found);
      for (std::size_t k = 0; k < count; ++k) {
        const FoundFace expected = nearestFaceFrom(index, points[k], limit, seeds[k]);
        ASSERT_EQ(found[k].face, expected.face) << "limit " << limit << " point " << k;
        ASSERT_EQ(found[k].place, expected.place) << "limit " << limit << " point " << k;
      }
    }
  }
}

TEST(NearestFaceIndex, KeepsTheScansEdgeCases) {
  const std::vector<float3> centres = {{0, 0, 0}, {2e6f, 0, 0}, {1e-6f, 0, 0}, {3, 0, 0}, {-3, 0, 0}};
  const std::vector<int> all = {0, 1, 2, 3, 4};
  const FaceCentreIndex index(centres, all);
  struct Case {
    float3 p;
    float limit;
    int face;       // nearestFaceCentre
    int faceOrAny;  // nearestFaceCentreOrAny
  };
  const Case cases[] = {
      {{0, 0, 0}, -1.0f, 0, 0},      // two centres within the 1e-5 floor: the first in the list
      {{1e-6f, 0, 0}, -1.0f, 0, 0},  // the same, though the later one lies nearer
      {{2e6f, 0, 0}, -1.0f, 1, 1},   // farther than 1000000 from every other, on one itself
      {{5e6f, 0, 0}, -1.0f, -1, -1},  // farther than 1000000 from all: none
      {{1.5f, 0, 0}, 0.1f, -1, 2},   // the limit leaves none; the retry finds the nearest
      {{-1.5f, 0, 0}, 1.5f, 0, 0},   // on the limit counts as inside; of two equally near the first
  };
  GatheredCentres gathered;
  gatherCentres(centres, all, gathered);
  for (const Case& c : cases) {
    EXPECT_EQ(nearestFaceCentre(c.p, centres, all, c.limit), c.face);
    EXPECT_EQ(nearestFaceCentre(index, c.p, c.limit), c.face);
    EXPECT_EQ(nearestFaceCentre(gathered, c.p, c.limit), c.face);
    EXPECT_EQ(nearestFaceCentreOrAny(c.p, centres, all, c.limit), c.faceOrAny);
    EXPECT_EQ(nearestFaceCentreOrAny(index, c.p, c.limit), c.faceOrAny);
    EXPECT_EQ(nearestFaceCentreOrAny(gathered, c.p, c.limit), c.faceOrAny);
  }
  const std::vector<int> none;
  const FaceCentreIndex empty(centres, none);
  EXPECT_EQ(nearestFaceCentreOrAny(empty, {0, 0, 0}, 1.0f), -1);
  // A centre or a point that is not finite: the scan's answer.
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float3> damaged = {{inf, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const std::vector<int> three = {0, 1, 2};
  const FaceCentreIndex scanned(damaged, three);
  EXPECT_EQ(nearestFaceCentre(scanned, {1.9f, 0, 0}, -1.0f), 2);
  EXPECT_EQ(nearestFaceCentre(index, {-inf, 0, 0}, -1.0f), nearestFaceCentre({-inf, 0, 0}, centres, all, -1.0f));
  GatheredCentres gatheredDamaged;
  gatherCentres(damaged, three, gatheredDamaged);
  EXPECT_EQ(nearestFaceCentre(gatheredDamaged, {1.9f, 0, 0}, -1.0f), 2);
  EXPECT_EQ(nearestFaceCentre(gathered, {-inf, 0, 0}, -1.0f), nearestFaceCentre({-inf, 0, 0}, centres, all, -1.0f));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(nearestFaceCentre(gathered, {nan, 0, 0}, 1.0f), nearestFaceCentre({nan, 0, 0}, centres, all, 1.0f));
}

}  // namespace
}  // namespace sl::hair
