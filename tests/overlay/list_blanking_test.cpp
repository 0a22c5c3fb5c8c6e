// Blanking the lists between overlays: what each walk keeps, where it stops,
// what it blanks, and the counts it writes.
#include <gtest/gtest.h>

#include "exports/exports.h"
#include "overlay/list_blanking.h"
#include "tests/overlay/overlay_expect.h"
#include "tests/support/capture.h"

namespace sl::overlay {
namespace {

class Blanking : public test::FreshOverlayState {};

TEST_F(Blanking, KeptDotsThenBlanksUpToTheFirstOnAnAxisPlane) {
  DrawPoints& p = lists.mainPoints;
  p.dots = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}, {0, 5, 0}, {6, 6, 0}};
  p.dotScreen = PointList(6, float3{9, 9, 0});
  p.dotCount = 6;
  〇画(2);
  EXPECT_EQ(p.dots, (PointList{{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {0, 0, 0}, {0, 5, 0}, {6, 6, 0}}));
  EXPECT_EQ(p.dotScreen[3], (float3{}));
  EXPECT_EQ(p.dotScreen[5], (float3{9, 9, 0}));
  EXPECT_EQ(p.dotCount, 0);
}

TEST_F(Blanking, WithoutKeepTheWalkCoversTheStoredCountAndPassesOverEmptyEntries) {
  DrawLines& l = lists.mainLines;
  l.segments = {{{1, 1, 1}, {2, 2, 2}}, {{1, 1, 1}, {0, 0, 7}}, {{3, 3, 3}, {4, 4, 4}}, {{5, 5, 5}, {6, 6, 6}}};
  l.segmentCount = 2;  // indices 0 to 2 inclusive
  lists.mainPoints.dots = {{1, 1, 1}};
  lists.mainPoints.dotCount = -1;
  lists.mainPoints.markers = {{{1, 1, 0}, {1, 0, 0}}, {{0, 4, 0}, {1, 0, 0}}};
  lists.mainPoints.markerScreen = {{7, 7, 0}, {8, 8, 0}};
  lists.mainPoints.markerCount = 1;
  〇画(-1);
  EXPECT_EQ(l.segments[0], (PointList{{0, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(l.segments[1], (PointList{{1, 1, 1}, {0, 0, 7}}));  // stops, so passed over
  EXPECT_EQ(l.segments[2], (PointList{{0, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(l.segments[3], (PointList{{5, 5, 5}, {6, 6, 6}}));  // past the stored count
  // A count of -1 visits no dot and still becomes 0.
  EXPECT_EQ(lists.mainPoints.dots[0], (float3{1, 1, 1}));
  EXPECT_EQ(lists.mainPoints.dotCount, 0);
  // Markers on an axis plane are left; the others lose position, colour and
  // saved screen position.
  EXPECT_EQ(lists.mainPoints.markers[0], (PointList{{0, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(lists.mainPoints.markerScreen[0], (float3{}));
  EXPECT_EQ(lists.mainPoints.markers[1][0], (float3{0, 4, 0}));
  EXPECT_EQ(lists.mainPoints.markerScreen[1], (float3{8, 8, 0}));
}

TEST_F(Blanking, EachPolygonKindLosesItsOwnLeadingPoints) {
  const PointList full(5, float3{1, 2, 3});
  lists.triangles.entries = {full, full};
  lists.quads.entries = {full, full};
  lists.faces.entries = {full, full};
  lists.texts.entries = {{{1, 1, 1}, {0.5f, 0.5f, 0.5f}}, {{2, 2, 2}, {0.5f, 0.5f, 0.5f}}};
  lists.texts.anchors = {{3, 3, 3}, {4, 4, 4}};
  〇画(0);
  const auto zeros = [](std::size_t n) {
    PointList e(5, float3{1, 2, 3});
    std::fill_n(e.begin(), n, float3{});
    return e;
  };
  EXPECT_EQ(lists.triangles.entries[0], full);
  EXPECT_EQ(lists.triangles.entries[1], zeros(3));
  EXPECT_EQ(lists.quads.entries[1], zeros(4));
  EXPECT_EQ(lists.faces.entries[1], zeros(2));
  EXPECT_EQ(lists.texts.entries[1], (PointList{{0, 0, 0}, {0, 0, 0}}));
  EXPECT_EQ(lists.texts.anchors[1], (float3{}));
  EXPECT_EQ(lists.texts.anchors[0], (float3{3, 3, 3}));
}

TEST_F(Blanking, EntriesShorterThanTheirKindAreBlankedWithinThemselves) {
  lists.quads.entries = {{{1, 1, 1}}, {{2, 2, 2}}};  // no second point: reads as empty
  lists.quads.count = 1;
  lists.mainLines.polylines = {{}, {{1, 1, 1}, {2, 2, 2}}};
  lists.mainLines.polylineCount = 1;
  〇画(-1);
  EXPECT_EQ(lists.quads.entries[0], (PointList{{1, 1, 1}}));
  EXPECT_TRUE(lists.mainLines.polylines[0].empty());
  EXPECT_EQ(lists.mainLines.polylines[1], (PointList{{0, 0, 0}, {0, 0, 0}}));
}

TEST_F(Blanking, CurveListsBlankPolylinesUpToTheirCountsAndSetFourIsLeft) {
  sl::test::Capture cap;
  for (CurveSet& set : lists.curveSets) {
    set.lines.polylines = EntryList(3, PointList(4, float3{1, 1, 1}));
    set.lines.polylineCount = 1;
    set.points.dots = {{1, 1, 1}, {2, 2, 2}};
    set.points.dotScreen = PointList(2);
    set.points.dotCount = 2;
  }
  〇画dr(0);
  EXPECT_EQ(cap.takeConsole(), "《 《 《 〇画dr \n");
  for (int s = 0; s < 3; ++s) {
    const CurveSet& set = lists.curveSets[static_cast<std::size_t>(s)];
    EXPECT_EQ(set.lines.polylines[0], PointList(4)) << s;
    EXPECT_EQ(set.lines.polylines[1], PointList(4)) << s;
    EXPECT_EQ(set.lines.polylines[2], PointList(4, float3{1, 1, 1})) << s;
    EXPECT_EQ(set.points.dots, (PointList{{1, 1, 1}, {0, 0, 0}})) << s;
    EXPECT_EQ(set.points.dotCount, 0) << s;
  }
  EXPECT_EQ(lists.curveSets[3].lines.polylines[0], PointList(4, float3{1, 1, 1}));
  EXPECT_EQ(lists.curveSets[3].points.dotCount, 2);
}

TEST_F(Blanking, SwitchingOffSetsTheNineCounts) {
  for (CurveSet& set : lists.curveSets) set.points.dotCount = set.lines.polylineCount = 3;
  lists.mainLines.segmentCount = lists.faces.count = lists.mainPoints.markerCount = 3;
  lists.mainPoints.dotCount = 3;
  〇画艹dr();
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(lists.curveSets[static_cast<std::size_t>(s)].points.dotCount, -1);
    EXPECT_EQ(lists.curveSets[static_cast<std::size_t>(s)].lines.polylineCount, -1);
  }
  EXPECT_EQ(lists.curveSets[3].points.dotCount, 3);
  EXPECT_EQ(lists.curveSets[3].lines.polylineCount, 3);
  EXPECT_EQ(lists.mainLines.segmentCount, -1);
  EXPECT_EQ(lists.faces.count, -1);
  EXPECT_EQ(lists.mainPoints.markerCount, -1);
  EXPECT_EQ(lists.mainPoints.dotCount, 3);
}

}  // namespace
}  // namespace sl::overlay
