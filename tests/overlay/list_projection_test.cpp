// Projection of every list kind into a caller buffer. The view is an identity
// persmat on a 200 x 100 region, so a world point (x, y) lands on pixel
// (100 x + 100, 50 y + 50).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "diagnostics/report.h"
#include "overlay/list_projection.h"
#include "tests/overlay/overlay_expect.h"

namespace sl::overlay {
namespace {

constexpr float kUntouched = 7.0f;

const RegionProjection* identityView() {
  static const RegionProjection view = regionProjection(kUnitMat4, 200, 100);
  return &view;
}

// One list kind: how its entries look, how they land in a buffer entry, and
// how the list is projected.
struct KindCase {
  std::string name;
  int floats;                     // per buffer entry
  std::vector<int> screenCoords;  // the floats blanking clears
  PointList visible;              // drawn
  PointList hidden;               // not drawn, yet does not stop the walk
  // The floats a projected `visible` entry holds, by index.
  std::vector<std::pair<int, float>> projected;
  bool hasColour;
  // Installs the entries with a draw count and a capacity (where the list
  // has one), projects into buffer.
  std::function<void(OverlayLists&, const EntryList&, std::int32_t, std::int32_t, float*, std::int32_t*, Rgba*)> run;
};

// The colour destinations get the list's colour; polygon lists have none.
constexpr Rgba kListColour{0.25f, 0.5f, 0.75f, 1.0f};

std::vector<KindCase> kindCases() {
  const RegionProjection* view = identityView();
  const PointList poly{{0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {1, 1, 0}, {-1, -1, 0}, {0.3f, 0.6f, 0.9f}};
  std::vector<KindCase> cases;
  cases.push_back({"dot", 2, {0, 1}, {{0.5f, -0.5f, 1}}, {{0, 0, 5}}, {{0, 150}, {1, 25}}, true,
                   [view](OverlayLists& l, const EntryList& e, std::int32_t n,
                          std::int32_t room, float* b, std::int32_t* c, Rgba* col) {
                     l.mainPoints.dots.clear();
                     for (const PointList& p : e) l.mainPoints.dots.push_back(p[0]);
                     l.mainPoints.dotScreen.assign(e.size(), float3{9, 9, 9});
                     l.mainPoints.dotCount = n;
                     l.mainPoints.dotCapacity = room;
                     l.mainPoints.colour = kListColour;
                     projectDots(view, l.mainPoints, c, reinterpret_cast<DotEntry*>(b), col);
                   }});
  cases.push_back({"segment", 4, {0, 1, 2, 3}, {{0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}}, {{1, 1, 1}, {1, 1, 1}},
                   {{0, 150}, {1, 25}, {2, 50}, {3, 75}}, true,
                   [view](OverlayLists& l, const EntryList& e, std::int32_t n,
                          std::int32_t room, float* b, std::int32_t* c, Rgba* col) {
                     l.mainLines.segments = e;
                     l.mainLines.segmentCount = n;
                     l.mainLines.segmentCapacity = room;
                     l.mainLines.segmentColour = kListColour;
                     projectSegments(view, l.mainLines, c, reinterpret_cast<SegmentEntry*>(b), col);
                   }});
  cases.push_back({"polyline", 8, {0, 1, 2, 3, 4, 5, 6, 7},
                   {{0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {1, 1, 0}, {-1, -1, 0}},
                   {{1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}},
                   {{0, 150}, {1, 25}, {2, 50}, {3, 75}, {4, 200}, {5, 100}, {6, 0}, {7, 0}}, true,
                   [view](OverlayLists& l, const EntryList& e, std::int32_t n,
                          std::int32_t room, float* b, std::int32_t* c, Rgba* col) {
                     l.mainLines.polylines = e;
                     l.mainLines.polylineCount = n;
                     l.mainLines.polylineCapacity = room;
                     l.mainLines.polylineColour = kListColour;
                     projectPolylines(view, l.mainLines, c, reinterpret_cast<PolylineEntry*>(b), col);
                   }});
  cases.push_back({"triangle", 16, {0, 1, 4, 5, 8, 9},
                   {poly[0], poly[1], poly[2], poly[4]},
                   {{1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}},
                   {{0, 150}, {1, 25}, {4, 50}, {5, 75}, {8, 200}, {9, 100}, {12, 0.3f}, {13, 0.6f}, {14, 0.9f},
                    {15, 1.0f}, {2, kUntouched}, {3, kUntouched}},
                   false,
                   [view](OverlayLists& l, const EntryList& e, std::int32_t n,
                          std::int32_t room, float* b, std::int32_t* c, Rgba*) {
                     l.triangles.entries = e;
                     l.triangles.count = n;
                     l.triangles.capacity = room;
                     projectTriangles(view, l.triangles, c, reinterpret_cast<TriangleEntry*>(b));
                   }});
  cases.push_back({"quad", 20, {0, 1, 4, 5, 8, 9, 12, 13}, poly,
                   {{1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {0, 0, 0}},
                   {{0, 150}, {1, 25}, {12, 0}, {13, 0}, {16, 0.3f}, {17, 0.6f}, {18, 0.9f}, {19, 1.0f}}, false,
                   [view](OverlayLists& l, const EntryList& e, std::int32_t n,
                          std::int32_t room, float* b, std::int32_t* c, Rgba*) {
                     l.quads.entries = e;
                     l.quads.count = n;
                     l.quads.capacity = room;
                     projectQuads(view, l.quads, c, reinterpret_cast<QuadEntry*>(b));
                   }});
  // A quad face: its fifth point is not zero, its colour goes to slot 4.
  cases.push_back({"face", 20, {0, 1, 4, 5, 8, 9, 12, 13}, poly,
                   {{0, 0, 1}, {1, 1, 0}, {0, 0, 2}, {3, 3, 3}, {1, 1, 1}},
                   {{0, 150}, {1, 25}, {12, 0}, {13, 0}, {16, 0.3f}, {17, 0.6f}, {18, 0.9f}, {19, 0.1f}}, false,
                   [view](OverlayLists& l, const EntryList& e, std::int32_t n,
                          std::int32_t room, float* b, std::int32_t* c, Rgba*) {
                     l.faces.entries = e;
                     l.faces.count = n;
                     l.faces.capacity = room;
                     projectFaces(view, l.faces, c, reinterpret_cast<FaceEntry*>(b));
                   }});
  cases.push_back({"marker", 16, {0, 1, 4, 5, 8, 9}, {{0.5f, -0.5f, 0}, {0.3f, 0.6f, 0.9f}}, {{0, 0, 5}, {1, 1, 1}},
                   {{0, 147}, {1, 23}, {4, 153}, {5, 23}, {8, 150}, {9, 28}, {12, 0.3f}, {13, 0.6f}, {14, 0.9f},
                    {15, 1.0f}},
                   false,
                   [view](OverlayLists& l, const EntryList& e, std::int32_t n,
                          std::int32_t room, float* b, std::int32_t* c, Rgba*) {
                     l.mainPoints.markers = e;
                     l.mainPoints.markerScreen.assign(e.size(), float3{9, 9, 9});
                     l.mainPoints.markerCount = n;
                     l.mainPoints.markerCapacity = room;
                     projectMarkers(view, l.mainPoints, {3, 2}, c, reinterpret_cast<MarkerEntry*>(b));
                   }});
  cases.push_back({"number", 8, {0, 1}, {{0.5f, -0.5f, 4}, {0.3f, 0.6f, 0.9f}}, {{0, 0, 5}, {1, 1, 1}},
                   {{0, 150}, {1, 25}, {2, kUntouched}, {3, kUntouched}, {4, 0.3f}, {5, 0.6f}, {6, 0.9f}, {7, 1.0f}},
                   false,
                   [view](OverlayLists& l, const EntryList& e, std::int32_t n,
                          std::int32_t, float* b, std::int32_t* c, Rgba*) {
                     l.numbers.entries = e;
                     l.numbers.count = n;
                     projectNumbers(view, l.numbers, c, reinterpret_cast<LabelEntry*>(b), true);
                   }});
  cases.push_back({"text in world space", 8, {0, 1}, {{0.5f, -0.5f, 4}, {0.3f, 0.6f, 0.9f}}, {{0, 0, 5}, {1, 1, 1}},
                   {{0, 0.5f}, {1, -0.5f}, {2, 4}, {3, kUntouched}, {4, 0.3f}, {7, 1.0f}}, false,
                   [view](OverlayLists& l, const EntryList& e, std::int32_t n,
                          std::int32_t, float* b, std::int32_t* c, Rgba*) {
                     l.texts.entries = e;
                     l.texts.count = n;
                     projectTexts(view, l.texts, c, reinterpret_cast<LabelEntry*>(b), nullptr, false);
                   }});
  return cases;
}

class EveryKind : public testing::TestWithParam<KindCase> {
 protected:
  OverlayLists lists;
  std::int32_t count = 99;
  Rgba colour{9, 9, 9, 9};
  std::vector<float> buffer;

  // Entries: visible, hidden, then past a draw count of 2: a visible one (to
  // be blanked), an empty one (stops the walk) and another visible one.
  void runScenario(std::int32_t drawCount, bool withBuffer = true, std::int32_t capacity = 5) {
    const KindCase& k = GetParam();
    const PointList empty(k.visible.size());
    const EntryList entries = {k.visible, k.hidden, k.visible, empty, k.visible};
    buffer.assign(entries.size() * static_cast<std::size_t>(k.floats), kUntouched);
    // Previously drawn screen coordinates, to be blanked.
    for (std::size_t i = 0; i < entries.size(); ++i) {
      for (const int c : k.screenCoords) buffer[i * static_cast<std::size_t>(k.floats) + static_cast<std::size_t>(c)] = 3;
    }
    k.run(lists, entries, drawCount, capacity, withBuffer ? buffer.data() : nullptr, &count, &colour);
  }
  float at(std::size_t entry, int f) const {
    return buffer[entry * static_cast<std::size_t>(GetParam().floats) + static_cast<std::size_t>(f)];
  }
  // Whether every screen coordinate of the entry is blanked and every other
  // float untouched.
  bool blanked(std::size_t entry) const {
    const KindCase& k = GetParam();
    for (int f = 0; f < k.floats; ++f) {
      const bool screen = std::find(k.screenCoords.begin(), k.screenCoords.end(), f) != k.screenCoords.end();
      if (at(entry, f) != (screen ? 0.0f : kUntouched)) return false;
    }
    return true;
  }
  bool asBefore(std::size_t entry) const {
    const KindCase& k = GetParam();
    for (int f = 0; f < k.floats; ++f) {
      const bool screen = std::find(k.screenCoords.begin(), k.screenCoords.end(), f) != k.screenCoords.end();
      if (at(entry, f) != (screen ? 3.0f : kUntouched)) return false;
    }
    return true;
  }
};

TEST_P(EveryKind, DrawnHiddenPastTheCountAndTheStop) {
  runScenario(2);
  const KindCase& k = GetParam();
  for (const auto& [f, value] : k.projected) EXPECT_FLOAT_EQ(at(0, f), value) << "float " << f;
  EXPECT_TRUE(blanked(1));
  EXPECT_TRUE(blanked(2));
  EXPECT_TRUE(asBefore(3));  // the walk ends here
  EXPECT_TRUE(asBefore(4));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(colour, k.hasColour ? kListColour : (Rgba{9, 9, 9, 9}));
}

TEST_P(EveryKind, ASwitchedOffListReportsOnlyItsCountAndColour) {
  runScenario(-1);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(asBefore(i)) << i;
  EXPECT_EQ(count, -1);
  EXPECT_EQ(colour, GetParam().hasColour ? kListColour : (Rgba{9, 9, 9, 9}));
}

TEST_P(EveryKind, ANullBufferWritesNothing) {
  runScenario(2, false);
  EXPECT_EQ(count, 99);
  EXPECT_EQ(colour, (Rgba{9, 9, 9, 9}));
}

TEST_P(EveryKind, ADrawCountBeyondTheListStaysWithinIt) {
  runScenario(40);
  // Empty, but below the count: hidden, so its first vertex is blanked.
  EXPECT_EQ(at(3, GetParam().screenCoords[0]), 0.0f);
  EXPECT_EQ(at(3, GetParam().screenCoords[1]), 0.0f);
  EXPECT_EQ(count, 40);
}

// A definition below 1 stores its capacity and keeps the longer lists; the
// caller's buffer, sized by the capacity, is never written past it, whatever
// the draw count (numbers and texts have no capacity: their length bounds
// them).
TEST_P(EveryKind, NothingIsWrittenPastTheStoredCapacity) {
  const bool bounded = GetParam().name != "number" && GetParam().name.find("text") == std::string::npos;
  struct Case {
    std::int32_t capacity;
    std::int32_t drawCount;
  };
  for (const Case c : {Case{2, 4}, Case{1, 0}, Case{0, 3}, Case{-1, 40}}) {
    runScenario(c.drawCount, true, c.capacity);
    const std::size_t room = bounded ? static_cast<std::size_t>(std::max(c.capacity, 0)) : 5;
    for (std::size_t i = room; i < 5; ++i) EXPECT_TRUE(asBefore(i)) << c.capacity << " " << c.drawCount << " " << i;
    if (room > 0 && c.drawCount > 0) {
      EXPECT_FALSE(asBefore(0)) << c.capacity << " " << c.drawCount;
    }
    EXPECT_EQ(count, c.drawCount);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, testing::ValuesIn(kindCases()), [](const auto& kind) {
  std::string name = kind.param.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
});

TEST(Projection, DotsAndMarkersSaveTheirScreenPositions) {
  OverlayLists lists;
  DrawPoints& p = lists.mainPoints;
  p.dots = {{1, 1, 1}, {0, 0, 5}, {3, 3, 3}, {0, 0, 0}};
  p.dotScreen = PointList(4, float3{9, 9, 9});
  p.dotCount = 2;
  p.dotCapacity = 4;
  std::vector<DotEntry> dots(4, DotEntry{{5, 5}});
  projectDots(identityView(), p, nullptr, dots.data(), nullptr);
  EXPECT_EQ(p.dotScreen, (PointList{{200, 100, 0}, {0, 0, 0}, {0, 0, 0}, {9, 9, 9}}));
  EXPECT_EQ(dots[2].point.x, 0.0f);
  EXPECT_EQ(dots[3].point.x, 5.0f);

  p.markers = {{{0.5f, -0.5f, 0}, {1, 0, 0}}};
  p.markerScreen = {{9, 9, 9}};
  p.markerCount = 1;
  p.markerCapacity = 1;
  MarkerEntry marker{};
  projectMarkers(identityView(), p, {5, 2}, nullptr, &marker);
  EXPECT_EQ(p.markerScreen[0], (float3{150, 25, 0}));
  EXPECT_EQ(marker.slots[0].x, 145.0f);
  EXPECT_EQ(marker.slots[1].x, 155.0f);
  EXPECT_EQ(marker.slots[2].y, 30.0f);  // the apex rises by the half width
}

TEST(Projection, TriangleFacesTakeTheirColourInTheFourthSlot) {
  DrawPolys faces;
  const PointList triangle{{0.5f, -0.5f, 0}, {1, 1, 0}, {-1, -1, 0}, {0.2f, 0.4f, 0.6f}, {0, 0, 0}};
  faces.entries = {triangle, {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 1}, {1, 1, 1}}};
  faces.count = 1;
  faces.capacity = 2;
  std::vector<FaceEntry> out(2);
  for (FaceEntry& e : out) {
    for (Slot& s : e.slots) s = {kUntouched, kUntouched, kUntouched, kUntouched};
  }
  projectFaces(identityView(), faces, nullptr, out.data());
  EXPECT_EQ(out[0].slots[2].x, 0.0f);
  EXPECT_EQ(out[0].slots[3].x, 0.2f);
  EXPECT_EQ(out[0].slots[3].w, 0.1f);
  EXPECT_EQ(out[0].slots[4].x, kUntouched);
  // Past the count: blanked over the last face's three vertices only.
  EXPECT_EQ(out[1].slots[2].x, 0.0f);
  EXPECT_EQ(out[1].slots[3].x, kUntouched);

  // With a draw count of 0 no face is handled, and none past it is blanked.
  faces.count = 0;
  FaceEntry untouched{};
  untouched.slots[0] = {5, 5, 5, 5};
  projectFaces(identityView(), faces, nullptr, &untouched);
  EXPECT_EQ(untouched.slots[0].x, 5.0f);
}

TEST(Projection, EntriesLongerThanTheirBufferEntryWriteOnlyWhatFits) {
  DrawLines lines;
  lines.polylines = {PointList(6, float3{0.5f, 0.5f, 0})};
  lines.polylines[0][0] = {0, 0, 1};
  lines.polylineCount = 1;
  lines.polylineCapacity = 1;
  PolylineEntry out[2] = {};
  out[1].points[0] = {kUntouched, kUntouched};
  projectPolylines(identityView(), lines, nullptr, out, nullptr);
  EXPECT_EQ(out[0].points[3].x, 150.0f);
  EXPECT_EQ(out[1].points[0].x, kUntouched);

  // Six triangle points: three vertices, the last point the colour.
  DrawPolys triangles;
  triangles.entries = {{{0, 0, 1}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {0.1f, 0.2f, 0.3f}}};
  triangles.count = 1;
  triangles.capacity = 1;
  TriangleEntry tri[2] = {};
  tri[1].slots[0] = {kUntouched, kUntouched, kUntouched, kUntouched};
  projectTriangles(identityView(), triangles, nullptr, tri);
  EXPECT_EQ(tri[0].slots[2].x, 200.0f);
  EXPECT_EQ(tri[0].slots[3].x, 0.1f);
  EXPECT_EQ(tri[0].slots[3].z, 0.3f);
  EXPECT_EQ(tri[1].slots[0].x, kUntouched);
}

TEST(Projection, TextsFillTheirSlotsCutAtACharacterBoundary) {
  const std::string threeBytes = SL_U8("中");  // three bytes in UTF-8
  TextList texts;
  texts.entries = {{{0.5f, 0.5f, 0}, {1, 1, 1}}, {{0, 0, 0}, {1, 1, 1}}, {{0.5f, 0.5f, 0}, {1, 1, 1}}};
  // 62 ASCII bytes then a three-byte character would cross the 63-byte room.
  texts.texts = {std::string(62, 'a') + threeBytes, "hidden", "short"};
  texts.count = 3;
  std::vector<LabelEntry> labels(3);
  std::vector<char> slots(3 * kTextSlotBytes, 'x');
  projectTexts(identityView(), texts, nullptr, labels.data(), slots.data(), true);
  EXPECT_EQ(std::string(slots.data()), std::string(62, 'a'));
  EXPECT_EQ(slots[kTextSlotBytes], 'x');  // the hidden text's slot
  EXPECT_EQ(std::string(slots.data() + 2 * kTextSlotBytes), "short");
  EXPECT_EQ(labels[0].x, 150.0f);

  EXPECT_EQ(textSlotLength(std::string(63, 'b')), 63u);
  EXPECT_EQ(textSlotLength(std::string(64, 'b')), 63u);
  EXPECT_EQ(textSlotLength(std::string(61, 'b') + threeBytes), 61u);
  EXPECT_EQ(textSlotLength(std::string(60, 'b') + threeBytes), 63u);
}

}  // namespace
}  // namespace sl::overlay
