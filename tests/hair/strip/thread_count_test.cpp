// The hair exports give the same bytes on every thread count: random scenes
// built at one, two and eight threads hash alike (built geometry, index
// lists, texture coordinates, console lines, report boxes and the host mesh
// the add-on pours them into), and the thread count export gives
// the count in effect.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "exports/exports.h"
#include "exports/hair_state_instance.h"
#include "exports/worker_pool_instance.h"
#include "hair/search/point_order_tree.h"
#include "hair/strip/strip_build.h"
#include "runtime/worker_pool.h"
#include "tests/hair/strip_request.h"
#include "tests/support/capture.h"

namespace sl::hair {
namespace {
using hostbuild::Strand;

// FNV-1a over the bytes of what a build leaves.
struct Hash {
  std::uint64_t value = 1469598103934665603ull;
  template <class T>
  void add(std::span<const T> items) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(items.data());
    for (std::size_t i = 0; i < items.size_bytes(); ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const std::vector<T>& items) {
    add(std::span<const T>(items));
  }
};

// Hairs of 1 to 9 keys over the 6 x 6 scalp: most leaning, some straight up
// the scalp normal (whose side comes from the hair before), some with
// repeated keys or flat on the scalp.
std::vector<Strand> randomHairs(std::uint32_t seed, int count) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<Strand> hairs;
  for (int h = 0; h < count; ++h) {
    const int keys = 1 + static_cast<int>(unit(random) * 9.0f);
    const float kind = unit(random);
    hostbuild::Vec3 p{0.2f + 5.6f * unit(random), 0.2f + 5.6f * unit(random), 0.0f};
    const hostbuild::Vec3 up{0, 0, 0.3f};
    const hostbuild::Vec3 lean{0.3f * (unit(random) - 0.5f), 0.3f * (unit(random) - 0.5f), kind < 0.8f ? 0.2f : 0.0f};
    Strand strand;
    for (int k = 0; k < keys; ++k) {
      strand.push_back(p);
      const hostbuild::Vec3 step = kind < 0.15f ? up : lean;
      if (kind > 0.95f && k == 1) continue;  // a repeated key
      p = {p[0] + step[0], p[1] + step[1], p[2] + step[2] + 0.05f * unit(random)};
    }
    hairs.push_back(strand);
  }
  return hairs;
}

class Scene : public StripRequest {
 public:
  explicit Scene(const hostbuild::SettingValues& settings) : StripRequest(settings) {}
  void TestBody() override {}

  // The whole request at `threads` threads, hashed.
  std::uint64_t buildHash(const std::vector<Strand>& hairs, int threads, int pointsNow) {
    EXPECT_EQ(iΔ线程数(threads), threads);
    test::Capture cap;
    Δ灬G();
    hairStateG = {};
    grow(hairs);
    flag(u"iip毛点数Now") = pointsNow;
    prepare();
    const auto slots = 5 * hairs.size();
    std::vector<std::int32_t> roots(slots, -1), tips(slots, -1), first(slots, -1), second(slots, -1);
    std::int32_t counts[4] = {};
    StripBuildOutput out{roots.data(), tips.data(), first.data(), second.data(),
                         &counts[0], &counts[1], &counts[2], &counts[3]};
    hairStateG.sideDrawCountG = 0;
    buildStrips(hairStateG, runtime::workerPoolG(), scalp, strip, system, false, false, 77, out);
    Hash hash;
    const BuiltGeometry& g = hairStateG.geometryG;
    hash.add(g.vertices);
    hash.add(g.polygons.items());
    hash.add(g.cornerEdges.items());
    hash.add(g.edges);
    hash.add(hairStateG.uvListG.items());
    hash.add(hairStateG.hairPolygonsG.items());
    for (const auto* list : {&roots, &tips, &first, &second}) hash.add(*list);
    hash.add(std::span<const std::int32_t>(counts));
    // The add-on pours the build into a mesh sized from the counts.
    const auto mesh = hostbuild::makeSizedMesh(arena, counts[0], counts[1], counts[2], counts[3], true);
    Δ应用点线面(0, mesh.addr());
    SetUV(mesh.addr(), 0);
    using hostbuild::MeshArray;
    const auto addArray = [&](MeshArray array, std::int32_t count) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(hostbuild::meshArray(mesh, array));
      hash.add(std::span<const unsigned char>(bytes, hostbuild::meshArrayBytes(array, count)));
    };
    addArray(MeshArray::vertices, counts[0]);
    addArray(MeshArray::edges, counts[1]);
    addArray(MeshArray::loops, counts[2]);
    addArray(MeshArray::uvs, counts[2]);
    addArray(MeshArray::polygons, counts[3]);
    const std::string console = cap.takeConsole();
    hash.add(std::span<const char>(console));
    EXPECT_GT(counts[0], 0);
    for (const test::MessageBoxSeen& box : cap.boxes()) {
      hash.add(std::span<const char>(box.title));
      hash.add(std::span<const char>(box.body));
    }
    return hash.value;
  }
};

struct SettingsCase {
  const char* name;
  hostbuild::SettingValues settings;
};

TEST(ThreadCount, EveryCountBuildsTheSameBytes) {
  const SettingsCase cases[] = {
      {"two columns", {{u8"iip栋数", 2}}},
      {"closed tubes of three, random sides", {{u8"iip栋数", 3}, {u8"bp三角形", 1}}},
      {"random sides", {{u8"bp随机方向", 1}, {u8"iip栋数", 4}}},
      {"angle thinning, smoothed sides", {{u8"bp夹角精减", 1}, {u8"bp平滑Λ", 1}, {u8"iip栋数", 2}}},
      {"curves", {{u8"bp分段数超过毛点", 1}, {u8"iip栋数", 1}}},
  };
  const int before = runtime::workerPoolG().threads();
  for (const SettingsCase& c : cases) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
      // The third scene is large enough for the mesh writers to split it.
      const std::vector<Strand> hairs = randomHairs(seed, seed == 3 ? 40000 : 900 + 300 * static_cast<int>(seed));
      Scene scene(c.settings);
      const std::uint64_t one = scene.buildHash(hairs, 1, 8);
      EXPECT_EQ(scene.buildHash(hairs, 2, 8), one) << c.name << ", scene " << seed;
      EXPECT_EQ(scene.buildHash(hairs, 8, 8), one) << c.name << ", scene " << seed;
    }
  }
  iΔ线程数(before);
}

TEST(ThreadCount, TheExportGivesTheCountInEffect) {
  const int before = runtime::workerPoolG().threads();
  const int hardware = runtime::WorkerPool::hardwareThreads();
  for (const auto& [asked, given] : {std::pair{1, 1}, {3, 3}, {0, hardware}, {-5, hardware}}) {
    EXPECT_EQ(iΔ线程数(asked), given) << asked;
    EXPECT_EQ(runtime::workerPoolG().threads(), given) << asked;
  }
  iΔ线程数(before);
}

// The spatial order cut level by level on the pool's threads is the order
// of the cuts made one after the other, for clustered and repeated points.
TEST(ThreadCount, TheSpatialOrderIsTheSameOnEveryCount) {
  std::mt19937 random(5);
  std::normal_distribution<float> spread(0.0f, 1.0f);
  std::vector<float3> points;
  for (int i = 0; i < 20000; ++i) {
    const float cluster = static_cast<float>(i % 7);
    points.push_back({cluster + spread(random), 0.1f * spread(random), i % 5 == 0 ? 0.0f : spread(random)});
  }
  points.insert(points.end(), 300, float3{1, 1, 1});
  const std::vector<int> serial = spatialOrder(points, 8);
  for (int threads : {1, 2, 8}) {
    runtime::WorkerPool pool(threads);
    EXPECT_EQ(spatialOrder(points, 8, &pool), serial) << threads;
  }
}

// An exception in a range reaches the caller once every range is done, the
// first by range order; the pool then runs the next loop.
TEST(ThreadCount, AThrowingRangeReachesTheCaller) {
  runtime::WorkerPool pool(4);
  std::vector<int> done(1000, 0);
  const auto throwing = [&] {
    pool.forEachRange(done.size(), 10, [&](std::size_t first, std::size_t end) {
      for (std::size_t i = first; i < end; ++i) done[i] = 1;
      if (first > 0) throw std::runtime_error("range " + std::to_string(first));
    });
  };
  try {
    throwing();
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "range " + std::to_string(pool.rangeBegin(done.size(), pool.rangeCount(done.size(), 10), 1)));
  }
  EXPECT_EQ(std::count(done.begin(), done.end(), 1), 1000);
  std::vector<int> again(1000, 0);
  pool.forEachRange(again.size(), 1, [&](std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) again[i] = static_cast<int>(i);
  });
  for (std::size_t i = 0; i < again.size(); ++i) ASSERT_EQ(again[i], static_cast<int>(i));
}

}  // namespace
}  // namespace sl::hair
