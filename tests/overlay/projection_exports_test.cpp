// The projection exports on the bound view: which lists each one projects,
// where the counts and colours go, and what happens without a view.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "exports/exports.h"
#include "runtime/host_context.h"
#include "support/view_builders.h"
#include "tests/overlay/overlay_expect.h"
#include "tests/support/capture.h"

namespace sl::overlay {
namespace {
using namespace hostbuild;

// Fixture with a ready viewport that is not yet bound: a test that needs a view calls bind()
// first, and one that leaves it out runs the path without a view. The base class resets the
// overlay lists around each test, and this class does the same for the current context.
class ProjectionExports : public test::FreshOverlayState {
 protected:
  void SetUp() override {
    FreshOverlayState::SetUp();
    // The context is process-wide, so a view bound by an earlier test would otherwise still be in
    // place here.
    currentContextG = {};
    // Identity persmat on 200 x 100: (x, y) lands at (100 x + 100, 50 y + 50).
    setPersmat(vp.view, kIdentity);
    // Example: the point (0.5, 0.5) lands at pixel (150, 75), and x = -0.5 lands at 50. The
    // expected values below come from this mapping.
    setRegionRect(vp.region, 0, 0, 200, 100);
  }
  void TearDown() override {
    // The context can refer to objects built in this fixture's arena, which is destroyed after
    // TearDown, so it is cleared while they still exist.
    currentContextG = {};
    FreshOverlayState::TearDown();
  }
  void bind() { SetMain(vp.context.addr()); }

  // The arena must be declared before the viewport, since members are initialised in this order
  // and makeViewport builds in the arena.
  HostArena arena;
  Viewport vp = makeViewport(arena);
  sl::test::Capture cap;
};

TEST_F(ProjectionExports, AfterTheDefinitionEveryListReportsMinusOneAndItsColour) {
  bind();
  std::int32_t dots[2] = {0, 3}, segments[2] = {0, 3}, polylines[2] = {0, 3};
  py_定义画数(dots, segments, polylines, 3, 3, 3, 3);
  // Room for three entries of 20 floats, the 80 bytes of the largest entry. All six lists share
  // the buffer, which works because none of them should write to it.
  std::vector<float> buffer(3 * 20, 5.0f);
  std::int32_t counts[6];
  // The 9 is a value no list reports, so a count that was never written cannot pass for -1.
  std::fill_n(counts, 6, 9);
  float colours[3][4] = {};
  下上画bl(&counts[0], buffer.data(), colours[0], &counts[1], buffer.data(), colours[1], &counts[2], buffer.data(),
          colours[2], &counts[3], buffer.data(), &counts[4], buffer.data(), &counts[5], buffer.data());
  for (const std::int32_t c : counts) EXPECT_EQ(c, -1);
  for (const auto& c : colours) EXPECT_EQ(c[1], 1.0f);
  for (const float f : buffer) EXPECT_EQ(f, 5.0f);
}

// The index picks the element of each count array, while coordinates and colours go to the start
// of the buffers passed in. The caller therefore passes whole count arrays but buffers already
// chosen for the set.
TEST_F(ProjectionExports, MainSetIntoASlotOfTheCountArrays) {
  bind();
  lists.mainPoints.dots = {{0.5f, -0.5f, 0}};
  lists.mainPoints.dotScreen = PointList(1);
  lists.mainPoints.dotCount = 1;
  lists.mainPoints.dotCapacity = 1;
  lists.mainLines.segments = {{{0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}}};
  lists.mainLines.segmentCount = 1;
  lists.mainLines.segmentCapacity = 1;
  lists.mainLines.segmentColour = {1, 0, 0, 1};
  // A count of -1 switches the list off, which is what lets the call below pass a null polyline
  // buffer.
  lists.mainLines.polylineCount = -1;
  std::int32_t dotCounts[3] = {}, segmentCounts[3] = {}, polylineCounts[3] = {};
  float dot[2] = {}, segment[4] = {}, dotColour[4] = {}, segmentColour[4] = {}, polylineColour[4] = {};
  下上画1丅一乛(2, dotCounts, dot, dotColour, segmentCounts, segment, segmentColour, polylineCounts, nullptr,
             polylineColour);
  EXPECT_EQ(dotCounts[2], 1);
  EXPECT_EQ(segmentCounts[2], 1);
  EXPECT_EQ(polylineCounts[2], -1);  // switched off: reported despite the null buffer
  EXPECT_EQ(dot[0], 150.0f);
  // Points are pairs of floats, so element 2 is the x of the segment's second end: 100 * -0.5 +
  // 100 = 50.
  EXPECT_EQ(segment[2], 50.0f);
  EXPECT_EQ(segmentColour[0], 1.0f);

  下上画1丅一乛(-1, dotCounts, dot, dotColour, segmentCounts, segment, segmentColour, polylineCounts, nullptr,
             polylineColour);
  // The comparison is with everything printed since the test began, so it also shows that the
  // valid call above printed nothing.
  EXPECT_EQ(cap.takeConsole(), "★★ 下上画1丅一乛 ,i ＜ 0 ,i=-1\n");
}

TEST_F(ProjectionExports, CurveAndCircleSetsGoToTheirOwnBuffers) {
  bind();
  for (int s = 0; s < kCurveSets; ++s) {
    // Each set gets its own x and its own blue value, giving dots at 110, 120, 130 and 140. A set
    // written to the wrong buffer then shows up as a wrong number.
    CurveSet& set = lists.curveSets[static_cast<std::size_t>(s)];
    set.points.dots = {{0.1f * static_cast<float>(s + 1), 0.5f, 0}};
    set.points.dotCount = 1;
    set.points.dotCapacity = 1;
    // With the polylines off only their counts and colours are written, so the four sets can share
    // one polyline buffer in the call.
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

  // This must run before the next line, which writes to an existing element: the call gives the
  // circle sets their entries and leaves their counts at -1. Only set 3 is then switched on.
  Δ定义画圆数();
  lists.circleSets[3].points.dots[0] = {0.5f, 0.5f, 0};
  lists.circleSets[3].points.dotCount = 1;
  std::int32_t circleDots[4] = {}, circleSegments[4] = {};
  float c[4][2] = {}, colour[4] = {};
  // 200 segments of four floats, shared by all four circle sets, whose segment lists stay off.
  std::vector<float> segments(200 * 4, 0.0f);
  下上圆画(circleDots, c[0], colour, circleSegments, segments.data(), colour, c[1], colour, segments.data(), colour,
       c[2], colour, segments.data(), colour, c[3], colour, segments.data(), colour);
  EXPECT_EQ(c[3][0], 150.0f);
  EXPECT_EQ(circleDots[3], 1);
  EXPECT_EQ(circleDots[0], -1);
  EXPECT_EQ(circleSegments[1], -1);
}

// The two exports read their flag the opposite way: numbers are projected when it is 1, texts when
// it is 0. Otherwise the stored world position is copied, so x stays 0.5 and z stays 3.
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
  lists.mainPoints.markerCapacity = 1;
  float marker[16] = {};
  下上点厶画(&count, marker);
  // The dot's centre projects to x = 150 and the first corner lies three pixels to its left.
  EXPECT_EQ(marker[0], 147.0f);  // half width 3
  EXPECT_EQ(count, 1);
}

// Before a view is bound, switched-off lists still report -1 and their colour
// through every export; no entry is touched.
TEST_F(ProjectionExports, WithoutABoundViewSwitchedOffListsStillReport) {
  std::int32_t dots[2] = {0, 3}, segments[2] = {0, 3}, polylines[2] = {0, 3};
  py_定义画数(dots, segments, polylines, 3, 3, 3, 3);
  Δ定义画圆数();
  // The two calls above are not relied on for the curve sets, so these are switched off by hand.
  // Cyan gives them the green and alpha of 1 that the loop below looks for in every colour.
  for (CurveSet& set : lists.curveSets) {
    set.points.dotCount = -1;
    set.lines.polylineCount = -1;
    set.points.colour = set.lines.polylineColour = kCyan;
  }
  using Run = std::function<void(std::int32_t*, float (*)[4], float*, char*)>;
  // One export behind a common signature. The numbers say how many leading elements of the count
  // and colour arrays it must write, and every buffer argument receives the same memory, so a
  // stray write from any list is seen.
  struct Case {
    const char* name;
    int counts, colours;
    Run run;
  };
  const Case cases[] = {
      {"下上画bl", 6, 3,
       [](std::int32_t* n, float (*c)[4], float* b, char*) {
         下上画bl(&n[0], b, c[0], &n[1], b, c[1], &n[2], b, c[2], &n[3], b, &n[4], b, &n[5], b);
       }},
      {"下上画1丅一乛", 3, 3,
       [](std::int32_t* n, float (*c)[4], float* b, char*) {
         下上画1丅一乛(0, &n[0], b, c[0], &n[1], b, c[1], &n[2], b, c[2]);
       }},
      {"下上曲线画", 10, 9,
       [](std::int32_t* n, float (*c)[4], float* b, char*) {
         下上曲线画(&n[0], b, c[0], b, c[1], b, c[2], b, c[3], &n[4], b, c[4], &n[5], b, c[5], b, c[6], b, c[7], b, c[8],
               &n[9], b);
       }},
      {"下上圆画", 8, 8,
       [](std::int32_t* n, float (*c)[4], float* b, char*) {
         下上圆画(&n[0], b, c[0], &n[4], b, c[1], b, c[2], b, c[3], b, c[4], b, c[5], b, c[6], b, c[7]);
       }},
      {"下上点厶画", 1, 0, [](std::int32_t* n, float (*)[4], float* b, char*) { 下上点厶画(n, b); }},
      {"下上数画", 1, 0, [](std::int32_t* n, float (*)[4], float* b, char*) { 下上数画(n, b, 1); }},
      {"下上字画", 1, 0, [](std::int32_t* n, float (*)[4], float* b, char* t) { 下上字画(n, b, t, 0); }},
  };
  for (const Case& c : cases) {
    // Both arrays are longer than the largest case needs, 12 counts against 10 and 10 colours
    // against 9, so the spare elements reveal a write past the expected ones.
    std::vector<std::int32_t> counts(12, 9);
    float colours[10][4] = {};
    std::vector<float> buffer(200 * 20, 5.0f);
    std::vector<char> texts(3 * 64, 'x');
    c.run(counts.data(), colours, buffer.data(), texts.data());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(counts[static_cast<std::size_t>(i)], i < c.counts ? -1 : 9) << c.name << i;
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(colours[i][1], i < c.colours ? 1.0f : 0.0f) << c.name << i;
      EXPECT_EQ(colours[i][3], i < c.colours ? 1.0f : 0.0f) << c.name << i;
    }
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 5.0f), static_cast<std::ptrdiff_t>(buffer.size())) << c.name;
    EXPECT_EQ(std::count(texts.begin(), texts.end(), 'x'), static_cast<std::ptrdiff_t>(texts.size())) << c.name;
    // Taking the console also empties it, so each case is compared with its own output: one
    // message per call, however many lists the export handles.
    EXPECT_EQ(cap.takeConsole(), std::string(" 》》") + c.name + " ,★ regionG 二二 Ψ0\n") << c.name;
  }
}

// Without a view, a list with an entry to project is passed over whole; one
// whose drawn entries are all hidden is blanked and reports; world positions
// need no view.
TEST_F(ProjectionExports, WithoutABoundViewOnlyTheProjectionIsSkipped) {
  lists.mainPoints.dots = {{0.5f, 0.5f, 0}};
  lists.mainPoints.dotCount = 1;
  lists.mainPoints.dotCapacity = 1;
  // The first segment, (1, 1, 1) at both ends, is the hidden one. The second lies beyond the count
  // of 1 but within the capacity of 2, so it is blanked rather than projected, and its 0.5 must
  // not reach the buffer.
  lists.mainLines.segments = {{{1, 1, 1}, {1, 1, 1}}, {{0.5f, 0, 0}, {0, 0, 0}}};
  lists.mainLines.segmentCount = 1;
  lists.mainLines.segmentCapacity = 2;
  lists.mainLines.polylineCount = -1;
  lists.numbers.entries = {{{0.5f, 0.5f, 3}, {1, 1, 1}}};
  lists.numbers.count = 1;
  std::int32_t counts[3] = {9, 9, 9};
  float dot[2] = {5, 5}, segment[8] = {5, 5, 5, 5, 5, 5, 5, 5}, colours[3][4] = {};
  // The last three lists get null for count and buffer alike, so the test relies on the export
  // accepting both.
  下上画bl(&counts[0], dot, colours[0], &counts[1], segment, colours[1], &counts[2], nullptr, colours[2], nullptr,
          nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(counts[0], 9);  // the visible dot needs the view: nothing written for it
  EXPECT_EQ(dot[0], 5.0f);
  EXPECT_EQ(counts[1], 1);  // the hidden segment and the one after it are blanked
  for (const float f : segment) EXPECT_EQ(f, 0.0f);
  EXPECT_EQ(colours[1][1], 1.0f);
  EXPECT_EQ(counts[2], -1);
  EXPECT_EQ(cap.takeConsole(), " 》》下上画bl ,★ regionG 二二 Ψ0\n");

  float number[8] = {};
  std::int32_t count = 9;
  下上数画(&count, number, 1);
  EXPECT_EQ(count, 9);
  下上数画(&count, number, 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(number[0], 0.5f);
  EXPECT_EQ(number[2], 3.0f);

  // With the region set but not the 3D view data, the message names rv3dG instead. The two regionG
  // lines expected before it show that the numbers export reports a missing view even when its
  // flag asks for world positions.
  currentContextG.regionG = vp.region;
  下上点厶画(&count, dot);
  EXPECT_EQ(cap.takeConsole(), " 》》下上数画 ,★ regionG 二二 Ψ0\n 》》下上数画 ,★ regionG 二二 Ψ0\n"
                               " 》》下上点厶画 ,★ rv3dG 二二 Ψ0\n");
}

}  // namespace
}  // namespace sl::overlay
