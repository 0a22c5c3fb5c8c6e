// Copying the main lists out to a caller's records of the same layout.
#include <gtest/gtest.h>

#include "exports/exports.h"
#include "overlay/list_copy.h"
#include "tests/overlay/overlay_expect.h"

namespace sl::overlay {
namespace {

class CopyOut : public test::FreshOverlayState {};

TEST_F(CopyOut, PointsCopyCountsColourAndNonEmptyListsButNotTheDotCapacity) {
  DrawPoints& p = lists.mainPoints;
  p.dotCapacity = 2;
  p.markerCapacity = 1;
  p.dotCount = 2;
  p.markerCount = 1;
  p.dots = {{1, 2, 3}, {4, 5, 6}};
  p.dotScreen = {{7, 8, 0}, {9, 10, 0}};
  p.colour = {0.1f, 0.2f, 0.3f, 0.4f};
  DrawPoints out;
  out.dotCapacity = 50;
  out.markerScreen = {{5, 5, 5}};  // the source's is empty: kept
  巜画点(&out);
  EXPECT_EQ(out.dotCapacity, 50);
  EXPECT_EQ(out.markerCapacity, 1);
  EXPECT_EQ(out.dotCount, 2);
  EXPECT_EQ(out.markerCount, 1);
  EXPECT_EQ(out.colour, p.colour);
  EXPECT_EQ(out.dots, p.dots);
  EXPECT_EQ(out.dotScreen, p.dotScreen);
  EXPECT_EQ(out.markerScreen, (PointList{{5, 5, 5}}));
}

TEST_F(CopyOut, EntryListsTakeEachEntrysLengthAndRoomForMore) {
  DrawLines& l = lists.mainLines;
  l.segments = {{{1, 1, 1}, {2, 2, 2}}, {{3, 3, 3}}};
  l.segmentCount = 2;
  l.polylineCount = 5;
  l.segmentColour = {1, 0, 0, 1};
  DrawLines out;
  out.polylines = {{{9, 9, 9}}};
  巜画线(&out);
  EXPECT_EQ(out.segments, l.segments);
  EXPECT_GE(out.segments.capacity(), 2u);
  EXPECT_EQ(out.polylines, (EntryList{{{9, 9, 9}}}));
  EXPECT_EQ(out.segmentCount, 2);
  EXPECT_EQ(out.polylineCount, 5);
  EXPECT_EQ(out.segmentColour, l.segmentColour);
  EXPECT_EQ(out.polylineCapacity, -1);

  lists.triangles.entries = EntryList(10, PointList(4, float3{1, 1, 1}));
  lists.triangles.count = 3;
  lists.quads.count = 4;
  DrawPolys triangles, quads;
  巜画厶(&triangles);
  巜画囗(&quads);
  EXPECT_EQ(triangles.entries, lists.triangles.entries);
  EXPECT_GE(triangles.entries.capacity(), 12u);
  EXPECT_EQ(triangles.count, 3);
  EXPECT_EQ(quads.count, 4);
  EXPECT_TRUE(quads.entries.empty());
}

TEST_F(CopyOut, SegmentOrderBindsACopyAndItselfUnchanged) {
  const EntryList source = {{{1, 1, 1}, {2, 2, 2}}};
  const std::int32_t count = 1;
  巜V段序V2一一绑彡画G(&count, &source);
  EXPECT_EQ(lists.segmentOrder.count, 1);
  EXPECT_EQ(lists.segmentOrder.entries, source);
  const std::int32_t again = 4;
  巜V段序V2一一绑彡画G(&again, &lists.segmentOrder.entries);
  EXPECT_EQ(lists.segmentOrder.entries, source);
  EXPECT_EQ(lists.segmentOrder.count, 4);
}

}  // namespace
}  // namespace sl::overlay
