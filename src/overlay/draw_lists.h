// The viewport overlay's draw lists: what the add-on's overlays are drawn
// from, kept between calls and projected into the caller's vertex buffers on
// every redraw.
//
// DrawPoints, DrawLines and DrawPolys are an interface: the copy-out exports
// hand them to native callers built against the same standard library, so
// their fields keep this order and every list is the standard library's
// vector (a begin, end and capacity triple of pointers). The layout test pins
// them.
//
// A draw count is the number of leading entries that are drawn; a negative
// one switches the list off (projection then only reports the count and the
// colour).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "math/vector.h"

namespace sl::overlay {

struct Rgba {
  float r, g, b, a;

  friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
};

using PointList = std::vector<float3>;
// Each entry is the points of one drawn item (a segment, a polyline, a
// polygon and its colour, a marker's position and colour).
using EntryList = std::vector<PointList>;

inline constexpr Rgba kCyan{0.0f, 1.0f, 1.0f, 1.0f};

struct DrawPoints {
  std::int32_t dotCapacity = -1;
  std::int32_t markerCapacity = -1;
  std::int32_t dotCount = -1;
  std::int32_t markerCount = -1;
  PointList dots;          // world positions
  PointList dotScreen;     // last projected (x, y, 0) of each dot
  PointList markerScreen;  // last projected (x, y, 0) of each marker
  EntryList markers;       // position, then colour (r, g, b)
  Rgba colour = kCyan;
};

struct DrawLines {
  std::int32_t polylineCapacity = -1;
  std::int32_t segmentCapacity = -1;
  std::int32_t polylineCount = -1;
  std::int32_t segmentCount = -1;
  EntryList polylines;  // 4 points each when made by a definition
  EntryList segments;   // 2 points each
  Rgba polylineColour = kCyan;
  Rgba segmentColour = kCyan;
};

// Triangles, quads or faces: each entry is its vertices, then its colour.
struct DrawPolys {
  std::int32_t capacity = -1;
  std::int32_t count = -1;
  EntryList entries;
};

static_assert(std::is_standard_layout_v<DrawPoints> && std::is_standard_layout_v<DrawLines> &&
              std::is_standard_layout_v<DrawPolys>);

// Points in a new entry of each kind.
inline constexpr int kSegmentPoints = 2;
inline constexpr int kPolylinePoints = 4;
inline constexpr int kMarkerPoints = 2;
inline constexpr int kTriangleEntryPoints = 4;  // 3 vertices and the colour
inline constexpr int kQuadEntryPoints = 5;      // 4 vertices and the colour
// A face is a triangle (colour fourth, fifth zero) or a quad (colour fifth).
inline constexpr int kFaceEntryPoints = 5;

// The curve sets start with every field zero.
struct CurveSet {
  DrawPoints points{0, 0, 0, 0, {}, {}, {}, {}, {0, 0, 0, 0}};
  DrawLines lines{0, 0, 0, 0, {}, {}, {0, 0, 0, 0}, {0, 0, 0, 0}};
};

struct CircleSet {
  Rgba circleColour{0.2f, 0.7f, 0.8f, 1.0f};  // kept for the layout's sake; nothing reads it
  DrawPoints points;
  DrawLines lines;
};

// Texts: position and colour per entry, its bytes and an anchor beside it.
struct TextList {
  std::int32_t count = -1;
  EntryList entries;
  std::vector<std::string> texts;
  PointList anchors;
};

// Numbers (position and colour per entry) and the segment order.
struct CountedEntries {
  std::int32_t count = -1;
  EntryList entries;
};

inline constexpr int kCurveSets = 4;
inline constexpr int kCircleSets = 4;

// Every list and scalar of the overlay family.
struct OverlayLists {
  DrawPoints mainPoints;
  DrawLines mainLines;
  DrawPolys triangles;
  DrawPolys quads;
  DrawPolys faces;
  std::array<CurveSet, kCurveSets> curveSets;
  std::array<CircleSet, kCircleSets> circleSets;
  TextList texts;
  CountedEntries numbers;
  CountedEntries segmentOrder;

  Rgba defaultPointColour = kCyan;
  std::int32_t markerHalfWidth = 3;   // pixels
  std::int32_t markerHalfHeight = 2;  // pixels
  std::int32_t lastCurveMainCapacity = 100;
  std::int32_t lineCount2d = -1;
  std::uint8_t stopFlag = 0;
  // Raised to 5 by the curve definitions; nothing lowers it.
  std::int32_t printAllowance = 5;
};

// Resizing a record to its capacities: the first entries are kept, new ones
// are zero points in the kind's shape, and a capacity below 1 leaves its
// lists as they are. Counts and colours are not touched.
void resizeToCapacity(DrawPoints& points);
void resizeToCapacity(DrawLines& lines);
void resizeToCapacity(DrawPolys& polys, int entryPoints);

}  // namespace sl::overlay
