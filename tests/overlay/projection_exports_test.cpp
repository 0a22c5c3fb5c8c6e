// The projection exports on the bound view: which lists each one projects,
// where the counts and colours go, and what happens without a view.
#include <gtest/gtest.h>

#include <vector>

#include "exports/exports.h"
#include "runtime/host_context.h"
#include "support/view_builders.h"
#include "tests/overlay/overlay_expect.h"
#include "tests/support/capture.h"

namespace sl::overlay {
namespace {
using namespace hostbuild;

class ProjectionExports : public test::FreshOverlayState {
 protected:
  void SetUp() override {
    FreshOverlayState::SetUp();
    currentContextG = {};
    // Identity persmat on 200 x 100: (x, y) lands at (100 x + 100, 50 y + 50).
    setPersmat(vp.view, kIdentity);
    setRegionRect(vp.region, 0, 0, 200, 100);
  }
  void TearDown() override {
    currentContextG = {};
    FreshOverlayState::TearDown();
  }
  void bind() { SetMain(vp.context.addr()); }

  HostArena arena;
  Viewport vp = makeViewport(arena);
  sl::test::Capture cap;
};

TEST_F(ProjectionExports, AfterTheDefinitionEveryListReportsMinusOneAndItsColour) {
  bind();
  std::int32_t dots[2] = {0, 3}, segments[2] = {0, 3}, polylines[2] = {0, 3};
  py_定义画数(dots, segments, polylines, 3, 3, 3, 3);
  std::vector<float> buffer(3 * 20, 5.0f);
  std::int32_t counts[6];
  std::fill_n(counts, 6, 9);
  float colours[3][4] = {};
  下上画bl(&counts[0], buffer.data(), colours[0], &counts[1], buffer.data(), colours[1], &counts[2], buffer.data(),
          colours[2], &counts[3], buffer.data(), &counts[4], buffer.data(), &counts[5], buffer.data());
  for (const std::int32_t c : counts) EXPECT_EQ(c, -1);
  for (const auto& c : colours) EXPECT_EQ(c[1], 1.0f);
  for (const float f : buffer) EXPECT_EQ(f, 5.0f);
}

TEST_F(ProjectionExports, MainSetIntoASlotOfTheCountArrays) {
  bind();
  lists.mainPoints.dots = {{0.5f, -0.5f, 0}};
  lists.mainPoints.dotScreen = PointList(1);
  lists.mainPoints.dotCount = 1;
  lists.mainLines.segments = {{{0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}}};
  lists.mainLines.segmentCount = 1;
  lists.mainLines.segmentColour = {1, 0, 0, 1};
  lists.mainLines.polylineCount = -1;
  std::int32_t dotCounts[3] = {}, segmentCounts[3] = {}, polylineCounts[3] = {};
  float dot[2] = {}, segment[4] = {}, dotColour[4] = {}, segmentColour[4] = {}, polylineColour[4] = {};
  下上画1丅一乛(2, dotCounts, dot, dotColour, segmentCounts, segment, segmentColour, polylineCounts, nullptr,
             polylineColour);
  EXPECT_EQ(dotCounts[2], 1);
  EXPECT_EQ(segmentCounts[2], 1);
  EXPECT_EQ(polylineCounts[2], -1);  // switched off: reported despite the null buffer
  EXPECT_EQ(dot[0], 150.0f);
  EXPECT_EQ(segment[2], 50.0f);
  EXPECT_EQ(segmentColour[0], 1.0f);

  下上画1丅一乛(-1, dotCounts, dot, dotColour, segmentCounts, segment, segmentColour, polylineCounts, nullptr,
             polylineColour);
  EXPECT_EQ(cap.takeConsole(), "★★ 下上画1丅一乛 ,i ＜ 0 ,i=-1\n");
}

TEST_F(ProjectionExports, CurveAndCircleSetsGoToTheirOwnBuffers) {
  bind();
  for (int s = 0; s < kCurveSets; ++s) {
    CurveSet& set = lists.curveSets[static_cast<std::size_t>(s)];
    set.points.dots = {{0.1f * static_cast<float>(s + 1), 0.5f, 0}};
    set.points.dotCount = 1;
    set.lines.polylineCount = -1;
    set.lines.polylineColour = {0, 0, static_cast<float>(s), 1};
  }
  lists.mainLines.segmentCount = 0;
  lists.faces.count = 0;
  float dots[4][2] = {}, dotColours[4][4] = {}, polylineColours[4][4] = {}, polyline[8] = {};
  std::int32_t dotCounts[4] = {}, polylineCounts[4] = {}, segmentCount = 9, faceCount = 9;
  下上曲线画(dotCounts, dots[0], dotColours[0], dots[1], dotColours[1], dots[2], dotColours[2], dots[3], dotColours[3],
        &segmentCount, nullptr, nullptr, polylineCounts, polyline, polylineColours[0], polyline,
        polylineColours[1], polyline, polylineColours[2], polyline, polylineColours[3], &faceCount, nullptr);
  for (int s = 0; s < kCurveSets; ++s) {
    EXPECT_FLOAT_EQ(dots[s][0], 100.0f + 10.0f * static_cast<float>(s + 1)) << s;
    EXPECT_EQ(dotCounts[s], 1);
    EXPECT_EQ(polylineCounts[s], -1);
    EXPECT_EQ(polylineColours[s][2], static_cast<float>(s));
  }
  EXPECT_EQ(segmentCount, 9);  // null buffer: not written
  EXPECT_EQ(faceCount, 9);

  Δ定义画圆数();
  lists.circleSets[3].points.dots[0] = {0.5f, 0.5f, 0};
  lists.circleSets[3].points.dotCount = 1;
  std::int32_t circleDots[4] = {}, circleSegments[4] = {};
  float c[4][2] = {}, colour[4] = {};
  std::vector<float> segments(200 * 4, 0.0f);
  下上圆画(circleDots, c[0], colour, circleSegments, segments.data(), colour, c[1], colour, segments.data(), colour,
       c[2], colour, segments.data(), colour, c[3], colour, segments.data(), colour);
  EXPECT_EQ(c[3][0], 150.0f);
  EXPECT_EQ(circleDots[3], 1);
  EXPECT_EQ(circleDots[0], -1);
  EXPECT_EQ(circleSegments[1], -1);
}

TEST_F(ProjectionExports, NumbersProjectOnTheFlagAndTextsOnItsAbsence) {
  bind();
  lists.numbers.entries = {{{0.5f, 0.5f, 3}, {1, 1, 1}}};
  lists.numbers.count = 1;
  lists.texts.entries = lists.numbers.entries;
  lists.texts.texts = {"t"};
  lists.texts.count = 1;
  float number[8] = {}, label[8] = {};
  char slot[64] = {};
  std::int32_t count = 0;
  下上数画(&count, number, 1);
  下上字画(&count, label, slot, 0);
  EXPECT_EQ(number[0], 150.0f);
  EXPECT_EQ(label[0], 150.0f);
  EXPECT_EQ(std::string(slot), "t");
  下上数画(&count, number, 0);
  下上字画(&count, label, slot, 1);
  EXPECT_EQ(number[0], 0.5f);
  EXPECT_EQ(label[2], 3.0f);

  lists.mainPoints.markers = {{{0.5f, 0.5f, 0}, {1, 0, 0}}};
  lists.mainPoints.markerCount = 1;
  float marker[16] = {};
  下上点厶画(&count, marker);
  EXPECT_EQ(marker[0], 147.0f);  // half width 3
  EXPECT_EQ(count, 1);
}

TEST_F(ProjectionExports, WithoutABoundViewNothingIsWritten) {
  lists.mainPoints.dotCount = -1;
  std::int32_t count = 9;
  float dot[2] = {}, colour[4] = {};
  下上画bl(&count, dot, colour, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
          nullptr, nullptr, nullptr);
  EXPECT_EQ(count, 9);
  EXPECT_EQ(cap.takeConsole(), " 》》下上画bl ,★ regionG 二二 Ψ0\n");
  currentContextG.regionG = vp.region;
  下上点厶画(&count, dot);
  EXPECT_EQ(cap.takeConsole(), " 》》下上点厶画 ,★ rv3dG 二二 Ψ0\n");
}

}  // namespace
}  // namespace sl::overlay
