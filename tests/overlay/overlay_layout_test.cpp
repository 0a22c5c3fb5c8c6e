// The overlay records and the caller's buffer entries are interfaces: native
// callers share the records, the add-on allocates and reads the entries. Every
// field's offset and every size is pinned here.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "overlay/caller_entries.h"
#include "overlay/draw_lists.h"

namespace sl::overlay {
namespace {

// The pragma keeps offsetof quiet about the standard library's vectors: the
// records are standard layout (asserted beside them).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

TEST(OverlayLayout, ListsAreBeginEndCapacityTriples) {
  // Three 8-byte pointers make the 24 bytes, so these checks hold only where pointers are 64 bits
  // wide and the vector stores nothing else. EntryList is a list of lists, yet its own header has
  // the same size.
  EXPECT_EQ(sizeof(PointList), 24u);
  EXPECT_EQ(sizeof(EntryList), 24u);
  PointList list;
  // Reserving ten and then using three keeps size and capacity apart. With both equal, the second
  // and third words would match and a swap of the two would go unseen. The resize stays inside the
  // reserved block, so it does not reallocate.
  list.reserve(10);
  list.resize(3);
  const float3* words[3];
  // Copying the bytes of the vector object itself, not of its elements, reads the header as a
  // native caller would, without accessing it through an unrelated pointer type.
  std::memcpy(words, &list, sizeof words);
  EXPECT_EQ(words[0], list.data());
  EXPECT_EQ(words[1], list.data() + 3);
  EXPECT_EQ(words[2], list.data() + 10);
}

// One row of a layout table: offset holds the measured value, from offsetof or from sizeof, and
// expected holds the pinned number. The field text only labels a failure.
struct FieldAt {
  const char* field;
  std::size_t offset, expected;
};

TEST(OverlayLayout, RecordFieldsInOrder) {
  // Each expected number follows from the sizes before it. In DrawPoints four 4-byte integers fill
  // 0 to 15, four 24-byte lists start at 16, 40, 64 and 88, and the 16-byte colour runs from 112
  // to 128. The sizeof rows also catch a field or padding added at the end, which no offset would
  // show.
  const FieldAt fields[] = {
      {"DrawPoints.dotCapacity", offsetof(DrawPoints, dotCapacity), 0},
      {"DrawPoints.markerCapacity", offsetof(DrawPoints, markerCapacity), 4},
      {"DrawPoints.dotCount", offsetof(DrawPoints, dotCount), 8},
      {"DrawPoints.markerCount", offsetof(DrawPoints, markerCount), 12},
      {"DrawPoints.dots", offsetof(DrawPoints, dots), 16},
      {"DrawPoints.dotScreen", offsetof(DrawPoints, dotScreen), 40},
      {"DrawPoints.markerScreen", offsetof(DrawPoints, markerScreen), 64},
      {"DrawPoints.markers", offsetof(DrawPoints, markers), 88},
      {"DrawPoints.colour", offsetof(DrawPoints, colour), 112},
      {"DrawPoints", sizeof(DrawPoints), 128},
      {"DrawLines.polylineCapacity", offsetof(DrawLines, polylineCapacity), 0},
      {"DrawLines.segmentCapacity", offsetof(DrawLines, segmentCapacity), 4},
      {"DrawLines.polylineCount", offsetof(DrawLines, polylineCount), 8},
      {"DrawLines.segmentCount", offsetof(DrawLines, segmentCount), 12},
      {"DrawLines.polylines", offsetof(DrawLines, polylines), 16},
      {"DrawLines.segments", offsetof(DrawLines, segments), 40},
      {"DrawLines.polylineColour", offsetof(DrawLines, polylineColour), 64},
      {"DrawLines.segmentColour", offsetof(DrawLines, segmentColour), 80},
      {"DrawLines", sizeof(DrawLines), 96},
      {"DrawPolys.capacity", offsetof(DrawPolys, capacity), 0},
      {"DrawPolys.count", offsetof(DrawPolys, count), 4},
      {"DrawPolys.entries", offsetof(DrawPolys, entries), 8},
      {"DrawPolys", sizeof(DrawPolys), 32},
      {"float3", sizeof(float3), 12},
      {"Rgba", sizeof(Rgba), 16},
  };
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one inserted field shows
  // every offset it moved.
  for (const FieldAt& f : fields) EXPECT_EQ(f.offset, f.expected) << f.field;
}

TEST(OverlayLayout, CallerEntries) {
  // Slots are 16 bytes, so the colour of a three-corner entry sits at 3 * 16 = 48 and that of a
  // four-corner entry at 4 * 16 = 64. FaceEntry serves both shapes, which is why two of its slots
  // are pinned as colour.
  const FieldAt fields[] = {
      {"ScreenPoint.x", offsetof(ScreenPoint, x), 0},
      {"ScreenPoint.y", offsetof(ScreenPoint, y), 4},
      {"DotEntry.point", offsetof(DotEntry, point), 0},
      {"SegmentEntry.points[1]", offsetof(SegmentEntry, points[1]), 8},
      {"PolylineEntry.points[3]", offsetof(PolylineEntry, points[3]), 24},
      {"Slot.x", offsetof(Slot, x), 0},
      {"Slot.y", offsetof(Slot, y), 4},
      {"Slot.z", offsetof(Slot, z), 8},
      {"Slot.w", offsetof(Slot, w), 12},
      {"TriangleEntry colour slot", offsetof(TriangleEntry, slots[3]), 48},
      {"MarkerEntry colour slot", offsetof(MarkerEntry, slots[3]), 48},
      {"QuadEntry colour slot", offsetof(QuadEntry, slots[4]), 64},
      {"FaceEntry triangle colour slot", offsetof(FaceEntry, slots[3]), 48},
      {"FaceEntry quad colour slot", offsetof(FaceEntry, slots[4]), 64},
      {"LabelEntry.x", offsetof(LabelEntry, x), 0},
      {"LabelEntry.y", offsetof(LabelEntry, y), 4},
      {"LabelEntry.z", offsetof(LabelEntry, z), 8},
      {"LabelEntry.unused", offsetof(LabelEntry, unused), 12},
      {"LabelEntry.r", offsetof(LabelEntry, r), 16},
      {"LabelEntry.g", offsetof(LabelEntry, g), 20},
      {"LabelEntry.b", offsetof(LabelEntry, b), 24},
      {"LabelEntry.a", offsetof(LabelEntry, a), 28},
      {"MarkLine.x0", offsetof(MarkLine, x0), 0},
      {"MarkLine.y0", offsetof(MarkLine, y0), 4},
      {"MarkLine.unused0", offsetof(MarkLine, unused0), 8},
      {"MarkLine.x1", offsetof(MarkLine, x1), 16},
      {"MarkLine.y1", offsetof(MarkLine, y1), 20},
      {"MarkLine.unused1", offsetof(MarkLine, unused1), 24},
      {"MarkLine.r", offsetof(MarkLine, r), 32},
      {"MarkLine.g", offsetof(MarkLine, g), 36},
      {"MarkLine.b", offsetof(MarkLine, b), 40},
      {"MarkLine.drawn", offsetof(MarkLine, drawn), 44},
  };
  for (const FieldAt& f : fields) EXPECT_EQ(f.offset, f.expected) << f.field;

  // The same row type is reused with sizes in the offset column. QuadEntry, for example, is four
  // corners and a colour, 5 * 16 = 80 bytes. These sizes are the stride between entries in the
  // caller's buffer, so a change here shifts every entry after the first.
  const FieldAt sizes[] = {
      {"DotEntry", sizeof(DotEntry), 8},           {"SegmentEntry", sizeof(SegmentEntry), 16},
      {"PolylineEntry", sizeof(PolylineEntry), 32}, {"Slot", sizeof(Slot), 16},
      {"TriangleEntry", sizeof(TriangleEntry), 64}, {"MarkerEntry", sizeof(MarkerEntry), 64},
      {"QuadEntry", sizeof(QuadEntry), 80},         {"FaceEntry", sizeof(FaceEntry), 80},
      {"LabelEntry", sizeof(LabelEntry), 32},       {"text slot", kTextSlotBytes, 64},
      {"MarkLine", sizeof(MarkLine), 48},
  };
  for (const FieldAt& f : sizes) EXPECT_EQ(f.offset, f.expected) << f.field;
}

#pragma GCC diagnostic pop

}  // namespace
}  // namespace sl::overlay
