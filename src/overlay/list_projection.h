// Projection of the draw lists into the caller's vertex buffers, in region
// pixels of the bound 3D view.
//
// Every list follows one protocol. A negative draw count n (a list switched
// off) is written to the count destination with the list's colour, and no
// entry is touched. Otherwise, with a null buffer nothing is written for the
// list; with one, entries 0 to n - 1 are projected into their buffer entry
// when visible and blanked when not (screen x and y set to 0 where they are
// not 0), and the entries from n on are blanked up to the first that reads as
// empty (the kind's stop test); then n and the colour are written. Null count
// or colour destinations are passed over.
//
// A buffer holds one entry per list entry: the list's defined capacity.
// Nothing is written at or past the list's length or its stored capacity (a
// definition below 1 stores that capacity and keeps the longer lists, whose
// further entries the caller was not told of; numbers and texts have no
// capacity and are bounded by their length), and within an entry only the
// points that its buffer entry has room for.
//
// A null view (no 3D view bound yet) still serves what needs no projection:
// switched-off and empty lists report, lists whose drawn entries are all
// hidden are blanked and report, numbers and texts in world positions are
// written. A list with an entry to project is passed over whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "math/region_projection.h"
#include "overlay/caller_entries.h"
#include "overlay/draw_lists.h"

namespace sl::overlay {

// Dots: visible off x = y = 0; each projected dot's (x, y, 0) is saved in
// dotScreen, a hidden one's zeroed.
void projectDots(const RegionProjection* view, DrawPoints& points, std::int32_t* count, DotEntry* buffer,
                 Rgba* colour);

// Segments and polylines: visible when the first two points differ; every
// entry writes as many points as the list's first entry holds (at most 2 or
// 4); empty once its first two points lie at the origin.
void projectSegments(const RegionProjection* view, const DrawLines& lines, std::int32_t* count,
                     SegmentEntry* buffer, Rgba* colour);
void projectPolylines(const RegionProjection* view, const DrawLines& lines, std::int32_t* count,
                      PolylineEntry* buffer, Rgba* colour);

// Triangles and quads: the vertices of the list's first entry's shape (its
// points but the last, at most 3 or 4) and the entry's last point as the
// colour, alpha 1.
void projectTriangles(const RegionProjection* view, const DrawPolys& polys, std::int32_t* count,
                      TriangleEntry* buffer);
void projectQuads(const RegionProjection* view, const DrawPolys& polys, std::int32_t* count, QuadEntry* buffer);

// Faces: a quad when the fifth point is not zero, else a triangle with its
// colour in the fourth slot; alpha 0.1. Visible when vertex 0 or 2 lies off
// x = y = 0.
void projectFaces(const RegionProjection* view, const DrawPolys& faces, std::int32_t* count, FaceEntry* buffer);

// Markers: a small triangle around the projected position, halfWidth and
// halfHeight pixels, in the marker's colour; markerScreen saved as for dots.
// There is no colour destination.
struct MarkerShape {
  float halfWidth;
  float halfHeight;
};
void projectMarkers(const RegionProjection* view, DrawPoints& points, MarkerShape shape, std::int32_t* count,
                    MarkerEntry* buffer);

// Numbers and texts: screen positions (z left alone) when onScreen, world
// positions otherwise, and the colour. A visible text's bytes go to the
// 64-byte slot of its index in textSlots (cut to 63 bytes at a UTF-8
// character boundary, then a NUL); a null textSlots is passed over.
void projectNumbers(const RegionProjection* view, const CountedEntries& numbers, std::int32_t* count,
                    LabelEntry* buffer, bool onScreen);
void projectTexts(const RegionProjection* view, const TextList& texts, std::int32_t* count, LabelEntry* buffer,
                  char* textSlots, bool onScreen);

// The number of leading bytes of text that fit a text slot before its NUL,
// ending on a UTF-8 character boundary.
std::size_t textSlotLength(const std::string& text);

}  // namespace sl::overlay
