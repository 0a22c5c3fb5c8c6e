// Sizing the draw lists: capacities, the shapes of new entries, what a
// definition leaves alone, and the sizes it leaves out.
#include <gtest/gtest.h>

#include "exports/exports.h"
#include "overlay/list_definition.h"
#include "tests/overlay/overlay_expect.h"
#include "tests/support/capture.h"

namespace sl::overlay {
namespace {
using test::allZeroEntries;

class Definition : public test::FreshOverlayState {
 protected:
  sl::test::Capture cap;
  // (count, size) pairs as the add-on passes them; only the size is read.
  std::int32_t dots[2] = {99, 7}, segments[2] = {99, 5}, polylines[2] = {99, 3};
};

TEST_F(Definition, MainSizesMakeZeroEntriesOfEachShapeAndKeepTheCounts) {
  py_定义画数(dots, segments, polylines, 4, 2, 3, 6);
  const DrawPoints& p = lists.mainPoints;
  EXPECT_EQ(p.dots, PointList(7));
  EXPECT_EQ(p.dotScreen, PointList(7));
  EXPECT_TRUE(allZeroEntries(lists.mainLines.segments, 2));
  EXPECT_EQ(lists.mainLines.segments.size(), 5u);
  EXPECT_TRUE(allZeroEntries(lists.mainLines.polylines, 4));
  EXPECT_EQ(lists.mainLines.polylines.size(), 3u);
  EXPECT_TRUE(allZeroEntries(p.markers, 2));
  EXPECT_EQ(p.markers.size(), 4u);
  EXPECT_EQ(p.markerScreen.size(), 4u);
  EXPECT_TRUE(allZeroEntries(lists.triangles.entries, 4));
  EXPECT_EQ(lists.triangles.entries.size(), 2u);
  EXPECT_TRUE(allZeroEntries(lists.quads.entries, 5));
  EXPECT_EQ(lists.quads.entries.size(), 3u);
  EXPECT_TRUE(allZeroEntries(lists.faces.entries, 5));
  EXPECT_EQ(lists.faces.entries.size(), 6u);

  EXPECT_EQ(p.dotCapacity, 7);
  EXPECT_EQ(p.markerCapacity, 4);
  EXPECT_EQ(lists.mainLines.segmentCapacity, 5);
  EXPECT_EQ(lists.mainLines.polylineCapacity, 3);
  for (const std::int32_t count : {p.dotCount, p.markerCount, lists.mainLines.segmentCount,
                                   lists.mainLines.polylineCount, lists.triangles.count, lists.faces.count}) {
    EXPECT_EQ(count, -1);
  }
  EXPECT_EQ(p.colour, lists.defaultPointColour);
  EXPECT_EQ(cap.console(), "");
}

TEST_F(Definition, SmallerSizesTruncateKeepingEntriesAndZeroKeepsTheLength) {
  py_定义画数(dots, segments, polylines, 4, 0, 0, 0);
  lists.mainPoints.dots[1] = {1, 2, 3};
  lists.mainLines.segments[0][1] = {4, 5, 6};
  dots[1] = 2;
  segments[1] = 0;
  py_定义画数(dots, segments, polylines, 0, 0, 0, 0);
  EXPECT_EQ(lists.mainPoints.dots, (PointList{{0, 0, 0}, {1, 2, 3}}));
  ASSERT_EQ(lists.mainLines.segments.size(), 5u);
  EXPECT_EQ(lists.mainLines.segments[0][1], (float3{4, 5, 6}));
  EXPECT_EQ(lists.mainPoints.markers.size(), 4u);  // a marker capacity of 0 keeps them
}

TEST_F(Definition, CurveSetsAndMainPointsTakeTheCurveSizes) {
  py_定义曲线画数(dots, segments, polylines, 9, 0, 0, 2);
  for (const CurveSet& set : lists.curveSets) {
    EXPECT_EQ(set.points.dots.size(), 7u);
    EXPECT_EQ(set.points.dotScreen.size(), 7u);
    EXPECT_TRUE(set.points.markers.empty());
    EXPECT_EQ(set.lines.segments.size(), 5u);
    EXPECT_EQ(set.lines.polylines.size(), 3u);
    EXPECT_EQ(set.points.dotCount, 0);
    EXPECT_EQ(set.lines.polylineColour, (Rgba{0, 0, 0, 0}));
  }
  EXPECT_EQ(lists.mainPoints.dots.size(), 9u);
  EXPECT_EQ(lists.mainPoints.markers.size(), 9u);
  EXPECT_EQ(lists.lastCurveMainCapacity, 9);
  EXPECT_EQ(lists.faces.entries.size(), 2u);
  EXPECT_EQ(lists.markerHalfWidth, 5);
}

TEST_F(Definition, CircleSetsAndTheSmallDefinitions) {
  Δ定义画圆数();
  for (const CircleSet& set : lists.circleSets) {
    EXPECT_EQ(set.points.dots.size(), 1u);
    EXPECT_EQ(set.points.markers.size(), 1u);
    EXPECT_EQ(set.lines.polylines.size(), 200u);
    EXPECT_EQ(set.lines.segments.size(), 200u);
    EXPECT_EQ(set.points.dotCount, -1);
    EXPECT_EQ(set.lines.segmentCount, -1);
  }
  lists.printAllowance = 0;
  py_定义V曲线画数();
  EXPECT_EQ(lists.markerHalfWidth, 5);
  EXPECT_EQ(lists.printAllowance, 5);

  py_定义画数2d(12);
  EXPECT_EQ(lists.lineCount2d, 12);
  EXPECT_EQ(cap.takeConsole(), "《《《  py_定义画数2d ,ciSize一一2d__=12\n");
  EXPECT_EQ(停止仌(7), 7);
  EXPECT_EQ(lists.stopFlag, 7);
}

TEST_F(Definition, MissingPairsAreEachReportedAndNothingChanges) {
  py_定义画数(nullptr, segments, nullptr, 4, 2, 3, 6);
  ASSERT_EQ(cap.boxes().size(), 2u);
  EXPECT_NE(cap.boxes()[0].body.find("L2条数丶iSize点 二二 NULL"), std::string::npos);
  EXPECT_NE(cap.boxes()[1].body.find("L2条数丶iSize乛 二二 NULL"), std::string::npos);
  EXPECT_NE(cap.boxes()[1].body.find("py_定义画数"), std::string::npos);
  EXPECT_TRUE(lists.mainLines.segments.empty());
  EXPECT_EQ(lists.mainPoints.markerCapacity, -1);
}

// Each size applies on its own: one below 1 keeps its list (with its capacity
// stored), one beyond the limit keeps its list and capacity and is printed.
TEST_F(Definition, EverySizeAppliesOnItsOwn) {
  constexpr std::int32_t kOver = kMaxListEntries + 1;
  struct Case {
    const char* name;
    std::int32_t dots, segments, polylines, markers, triangles, quads, faces;
    std::size_t dotsAfter, segmentsAfter, polylinesAfter, markersAfter, trianglesAfter, quadsAfter, facesAfter;
    const char* console;
  };
  // Every case starts from (7, 5, 3), 2 markers, 2 triangles, 3 quads, 6 faces.
  const Case cases[] = {
      {"negative and zero sizes", 3, 0, 2, 4, 1, -4, 0, 3, 5, 2, 4, 1, 3, 6, ""},
      {"one size beyond the limit", 3, kOver, 2, 4, 1, 2, 0, 3, 5, 2, 4, 1, 2, 6,
       "★★ py_定义画数 ,4194304 ＜ iSize ,iSize=4194305\n"},
      {"every size at its extreme", INT32_MAX, -1, INT32_MIN, kOver, 0, 1, kOver, 7, 5, 3, 2, 2, 1, 6,
       "★★ py_定义画数 ,4194304 ＜ iSize ,iSize=2147483647\n"
       "★★ py_定义画数 ,4194304 ＜ iSize ,iSize=4194305\n"
       "★★ py_定义画数 ,4194304 ＜ iSize ,iSize=4194305\n"},
  };
  for (const Case& c : cases) {
    lists = OverlayLists{};
    py_定义画数(dots, segments, polylines, 2, 2, 3, 6);
    cap.clear();
    std::int32_t d[2] = {0, c.dots}, s[2] = {0, c.segments}, p[2] = {0, c.polylines};
    py_定义画数(d, s, p, c.markers, c.triangles, c.quads, c.faces);
    EXPECT_EQ(lists.mainPoints.dots.size(), c.dotsAfter) << c.name;
    EXPECT_EQ(lists.mainPoints.dotScreen.size(), c.dotsAfter) << c.name;
    EXPECT_EQ(lists.mainLines.segments.size(), c.segmentsAfter) << c.name;
    EXPECT_EQ(lists.mainLines.polylines.size(), c.polylinesAfter) << c.name;
    EXPECT_EQ(lists.mainPoints.markers.size(), c.markersAfter) << c.name;
    EXPECT_EQ(lists.mainPoints.markerScreen.size(), c.markersAfter) << c.name;
    EXPECT_EQ(lists.triangles.entries.size(), c.trianglesAfter) << c.name;
    EXPECT_EQ(lists.quads.entries.size(), c.quadsAfter) << c.name;
    EXPECT_EQ(lists.faces.entries.size(), c.facesAfter) << c.name;
    EXPECT_EQ(cap.takeConsole(), c.console) << c.name;
    EXPECT_TRUE(cap.boxes().empty()) << c.name;
  }
  // A size below 1 is stored; a refused one leaves the capacity it had.
  lists = OverlayLists{};
  py_定义画数(dots, segments, polylines, 2, 2, 3, 6);
  std::int32_t over[2] = {0, kOver};
  py_定义画数(over, segments, polylines, 2, 2, -4, 6);
  EXPECT_EQ(lists.mainPoints.dotCapacity, 7);
  EXPECT_EQ(lists.quads.capacity, -4);
}

TEST_F(Definition, EveryCurveSizeAppliesOnItsOwn) {
  constexpr std::int32_t kOver = kMaxListEntries + 1;
  struct Case {
    const char* name;
    std::int32_t dots, segments, polylines, main, faces;
    std::size_t dotsAfter, segmentsAfter, polylinesAfter, mainAfter, facesAfter;
    std::int32_t lastMain;
    const char* console;
  };
  // Every case starts from (7, 5, 3), main 9, faces 2.
  const Case cases[] = {
      {"negative and zero sizes", 3, 0, -2, 4, -1, 3, 5, 3, 4, 2, 4, ""},
      {"sizes beyond the limit", kOver, 2, 1, kOver, 1, 7, 2, 1, 9, 1, 9,
       "★★ py_定义曲线画数 ,4194304 ＜ iSize ,iSize=4194305\n"
       "★★ py_定义曲线画数 ,4194304 ＜ iSize ,iSize=4194305\n"},
      {"faces beyond the limit", 1, 1, 1, 1, INT32_MAX, 1, 1, 1, 1, 2, 1,
       "★★ py_定义曲线画数 ,4194304 ＜ iSize ,iSize=2147483647\n"},
  };
  for (const Case& c : cases) {
    lists = OverlayLists{};
    py_定义曲线画数(dots, segments, polylines, 9, 0, 0, 2);
    cap.clear();
    lists.printAllowance = 0;
    std::int32_t d[2] = {0, c.dots}, s[2] = {0, c.segments}, p[2] = {0, c.polylines};
    py_定义曲线画数(d, s, p, c.main, 0, 0, c.faces);
    for (const CurveSet& set : lists.curveSets) {
      EXPECT_EQ(set.points.dots.size(), c.dotsAfter) << c.name;
      EXPECT_EQ(set.lines.segments.size(), c.segmentsAfter) << c.name;
      EXPECT_EQ(set.lines.polylines.size(), c.polylinesAfter) << c.name;
    }
    EXPECT_EQ(lists.mainPoints.dots.size(), c.mainAfter) << c.name;
    EXPECT_EQ(lists.mainPoints.markers.size(), c.mainAfter) << c.name;
    EXPECT_EQ(lists.lastCurveMainCapacity, c.lastMain) << c.name;
    EXPECT_EQ(lists.faces.entries.size(), c.facesAfter) << c.name;
    EXPECT_EQ(lists.printAllowance, 5) << c.name;
    EXPECT_EQ(cap.takeConsole(), c.console) << c.name;
  }
}

}  // namespace
}  // namespace sl::overlay
