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
  EXPECT_EQ(sizeof(PointList), 24u);
  EXPECT_EQ(sizeof(EntryList), 24u);
  PointList list;
  list.reserve(10);
  list.resize(3);
  const float3* words[3];
  std::memcpy(words, &list, sizeof words);
  EXPECT_EQ(words[0], list.data());
  EXPECT_EQ(words[1], list.data() + 3);
  EXPECT_EQ(words[2], list.data() + 10);
}

TEST(OverlayLayout, RecordFieldsInOrder) {
  EXPECT_EQ(offsetof(DrawPoints, dotCapacity), 0u);
  EXPECT_EQ(offsetof(DrawPoints, markerCapacity), 4u);
  EXPECT_EQ(offsetof(DrawPoints, dotCount), 8u);
  EXPECT_EQ(offsetof(DrawPoints, markerCount), 12u);
  EXPECT_EQ(offsetof(DrawPoints, dots), 16u);
  EXPECT_EQ(offsetof(DrawPoints, dotScreen), 40u);
  EXPECT_EQ(offsetof(DrawPoints, markerScreen), 64u);
  EXPECT_EQ(offsetof(DrawPoints, markers), 88u);
  EXPECT_EQ(offsetof(DrawPoints, colour), 112u);
  EXPECT_EQ(sizeof(DrawPoints), 128u);

  EXPECT_EQ(offsetof(DrawLines, polylineCapacity), 0u);
  EXPECT_EQ(offsetof(DrawLines, segmentCapacity), 4u);
  EXPECT_EQ(offsetof(DrawLines, polylineCount), 8u);
  EXPECT_EQ(offsetof(DrawLines, segmentCount), 12u);
  EXPECT_EQ(offsetof(DrawLines, polylines), 16u);
  EXPECT_EQ(offsetof(DrawLines, segments), 40u);
  EXPECT_EQ(offsetof(DrawLines, polylineColour), 64u);
  EXPECT_EQ(offsetof(DrawLines, segmentColour), 80u);
  EXPECT_EQ(sizeof(DrawLines), 96u);

  EXPECT_EQ(offsetof(DrawPolys, capacity), 0u);
  EXPECT_EQ(offsetof(DrawPolys, count), 4u);
  EXPECT_EQ(offsetof(DrawPolys, entries), 8u);
  EXPECT_EQ(sizeof(DrawPolys), 32u);

  EXPECT_EQ(sizeof(float3), 12u);
  EXPECT_EQ(sizeof(Rgba), 16u);
}

TEST(OverlayLayout, CallerEntries) {
  EXPECT_EQ(sizeof(DotEntry), 8u);
  EXPECT_EQ(sizeof(SegmentEntry), 16u);
  EXPECT_EQ(sizeof(PolylineEntry), 32u);
  EXPECT_EQ(sizeof(Slot), 16u);
  EXPECT_EQ(sizeof(TriangleEntry), 64u);
  EXPECT_EQ(sizeof(MarkerEntry), 64u);
  EXPECT_EQ(sizeof(QuadEntry), 80u);
  EXPECT_EQ(sizeof(FaceEntry), 80u);
  EXPECT_EQ(offsetof(TriangleEntry, slots[3]), 48u);  // the colour slot
  EXPECT_EQ(offsetof(QuadEntry, slots[4]), 64u);

  EXPECT_EQ(sizeof(LabelEntry), 32u);
  EXPECT_EQ(offsetof(LabelEntry, z), 8u);
  EXPECT_EQ(offsetof(LabelEntry, r), 16u);
  EXPECT_EQ(offsetof(LabelEntry, a), 28u);
  EXPECT_EQ(kTextSlotBytes, 64);

  EXPECT_EQ(sizeof(MarkLine), 48u);
  EXPECT_EQ(offsetof(MarkLine, x1), 16u);
  EXPECT_EQ(offsetof(MarkLine, r), 32u);
  EXPECT_EQ(offsetof(MarkLine, drawn), 44u);
}

#pragma GCC diagnostic pop

}  // namespace
}  // namespace sl::overlay
