// The entries of the caller's vertex buffers that the projection writes, one
// fixed-size entry of 32-bit floats per list entry. They are an interface
// with the add-on, which allocates the buffers and draws from them: the
// layout test pins every size and offset.
#pragma once

#include <cstdint>
#include <type_traits>

namespace sl::overlay {

struct ScreenPoint {
  float x, y;
};

// A vertex slot (screen x, y and two floats the library leaves alone) or a
// colour slot (r, g, b, a).
struct Slot {
  float x, y, z, w;
};

struct DotEntry {
  ScreenPoint point;
};
struct SegmentEntry {
  ScreenPoint points[2];
};
struct PolylineEntry {
  ScreenPoint points[4];
};
// Vertex slots, then the colour slot; a triangle face has its colour in the
// fourth slot and leaves the fifth alone.
template <int Slots>
struct SlotEntry {
  Slot slots[Slots];
};
using TriangleEntry = SlotEntry<4>;
using QuadEntry = SlotEntry<5>;
using FaceEntry = SlotEntry<5>;
using MarkerEntry = SlotEntry<4>;

// Position (screen or world), a float left alone, then the colour.
struct LabelEntry {
  float x, y, z, unused;
  float r, g, b, a;
};

// Each text entry's bytes, NUL-terminated.
inline constexpr int kTextSlotBytes = 64;

// A node-editor mark line in region pixels: from (x0, y0) to (x1, y1), the
// colour as integers and a last int set to 1. The ints between are left.
struct MarkLine {
  std::int32_t x0, y0, unused0[2];
  std::int32_t x1, y1, unused1[2];
  std::int32_t r, g, b, drawn;
};

static_assert(std::is_standard_layout_v<TriangleEntry> && std::is_standard_layout_v<LabelEntry> &&
              std::is_standard_layout_v<MarkLine>);

}  // namespace sl::overlay
