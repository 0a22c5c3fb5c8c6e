// The scalp face tables built on a pool, and kept between rebuilds of an
// unchanged scalp: the same tables and console lines as a build from
// scratch on one thread, whatever changed in between.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "hair/geometry/built_geometry.h"
#include "hair/scalp/scalp_faces.h"
#include "hair/scalp/scalp_mesh.h"
#include "runtime/worker_pool.h"
#include "tests/support/capture.h"

namespace sl::hair {
namespace {

// A grid of quads with some triangles, some faces flat (no normal of their
// own), some corners naming no vertex and, with cornerless, a face whose
// every corner is out of range (a console line).
ScalpMesh randomScalp(std::uint32_t seed, bool cornerless) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  constexpr int kSide = 70;
  ScalpMesh scalp;
  scalp.name = "Scalp";
  scalp.isMesh = true;
  for (int y = 0; y <= kSide; ++y) {
    for (int x = 0; x <= kSide; ++x) scalp.positions.push_back({float(x), float(y), 0.2f * unit(random)});
  }
  const auto at = [](int x, int y) { return static_cast<std::uint32_t>(y * (kSide + 1) + x); };
  scalp.faceOffsets.push_back(0);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      std::vector<std::uint32_t> corners{at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)};
      const float kind = unit(random);
      if (kind < 0.1f) corners.pop_back();
      if (kind > 0.9f) corners = {at(x, y), at(x, y), at(x + 1, y)};  // no normal of its own
      if (kind > 0.85f && kind <= 0.9f) corners.push_back(100000);   // names no vertex
      if (cornerless && x == 3 && y == 40) corners = {100000, 100001, 100002};
      scalp.cornerVerts.insert(scalp.cornerVerts.end(), corners.begin(), corners.end());
      scalp.faceOffsets.push_back(static_cast<std::int32_t>(scalp.cornerVerts.size()));
    }
  }
  scalp.world = kUnitMat4;
  scalp.world.m[3][0] = 2.0f;
  scalp.key = {1, 2, scalp.faceCount(), static_cast<std::int32_t>(scalp.cornerVerts.size())};
  return scalp;
}

void expectSameTables(const ScalpFaces& a, const ScalpFaces& b) {
  EXPECT_EQ(a.points, b.points);
  EXPECT_EQ(a.centres, b.centres);
  EXPECT_EQ(a.normals, b.normals);
  EXPECT_EQ(a.rings, b.rings);
  EXPECT_EQ(a.vertexFaces, b.vertexFaces);
}

// The tables and console lines of a build from scratch on one thread.
ScalpFaces builtAlone(const ScalpMesh& scalp, std::string& console) {
  test::Capture capture;
  ScalpFaces faces;
  BuiltGeometry geometry;
  rebuildScalpFaces(faces, geometry, scalp);
  console = capture.takeConsole();
  return faces;
}

TEST(ScalpFaces, APoolBuildsTheTablesAndLinesOfOneThread) {
  runtime::WorkerPool pool(8);
  for (const bool cornerless : {false, true}) {
    const ScalpMesh scalp = randomScalp(7, cornerless);
    std::string alone;
    const ScalpFaces expected = builtAlone(scalp, alone);
    EXPECT_EQ(alone.empty(), !cornerless);
    test::Capture capture;
    ScalpFaces faces;
    BuiltGeometry geometry;
    rebuildScalpFaces(faces, geometry, scalp, &pool);
    EXPECT_EQ(capture.takeConsole(), alone) << cornerless;
    expectSameTables(faces, expected);
  }
}

// A rebuild after a reset set the centres and normals aside, and after each
// change to the scalp: the tables of a build from scratch, and the same
// console lines.
TEST(ScalpFaces, ARebuildFollowsEveryChangeOfTheScalp) {
  runtime::WorkerPool pool(4);
  const std::vector<std::pair<const char*, std::function<void(ScalpMesh&)>>> changes{
      {"nothing", [](ScalpMesh&) {}},
      {"the world matrix", [](ScalpMesh& s) { s.world.m[3][2] = 0.5f; }},
      {"one vertex", [](ScalpMesh& s) { s.positions[300].x += 0.25f; }},
      // Another mesh's arrays (a new key), the polygon buffer reloaded.
      {"one corner", [](ScalpMesh& s) {
         s.cornerVerts[40] = s.cornerVerts[41];
         s.key.corners += 1;
       }},
      {"a face fewer", [](ScalpMesh& s) {
         s.faceOffsets.pop_back();
         s.key.faceCount -= 1;
       }},
      {"a vertex fewer", [](ScalpMesh& s) { s.positions.pop_back(); }},
      {"a corner out of every face", [](ScalpMesh& s) {
         s.cornerVerts.assign(s.cornerVerts.size(), 999999);
         s.key.corners += 1;
       }},
      {"no mesh", [](ScalpMesh& s) { s.isMesh = false; }},
  };
  for (const auto& [what, change] : changes) {
    ScalpMesh scalp = randomScalp(11, false);
    ScalpFaces faces;
    BuiltGeometry geometry;
    rebuildScalpFaces(faces, geometry, scalp, &pool);
    for (const bool reset : {false, true}) {
      ScalpMesh changed = scalp;
      change(changed);
      std::string alone;
      const ScalpFaces expected = builtAlone(changed, alone);
      ScalpFaces kept = faces;
      BuiltGeometry keptGeometry = geometry;
      if (reset) setAsideCentresAndNormals(kept);
      test::Capture capture;
      rebuildScalpFaces(kept, keptGeometry, changed, &pool);
      EXPECT_EQ(capture.takeConsole(), alone) << what << reset;
      SCOPED_TRACE(std::string(what) + (reset ? ", after a reset" : ""));
      expectSameTables(kept, expected);
      // And once more, unchanged since.
      if (reset) setAsideCentresAndNormals(kept);
      rebuildScalpFaces(kept, keptGeometry, changed, &pool);
      EXPECT_EQ(capture.takeConsole(), alone) << what << reset;
      expectSameTables(kept, expected);
    }
  }
}

}  // namespace
}  // namespace sl::hair
