/*
 * Projects the draw lists into the caller's vertex buffers, one buffer entry per list entry. A
 * single template runs the protocol the lists share, and a small kind class for each sort of list
 * tells it which entries are visible, how to write one and how to hide one. The exported functions
 * pair a list with its kind, its draw count and the room its buffer has. Hidden entries have their
 * coordinates zeroed so that an earlier redraw's position does not linger. The count and colour
 * are written last, once the entries are done.
 */
#include "overlay/list_projection.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "diagnostics/text.h"
#include "overlay/entry_points.h"

namespace sl::overlay {
namespace {

constexpr float kFaceAlpha = 0.1f;

// Blanking writes only coordinates that are not already 0, so that a hidden
// entry is not rewritten on every redraw.
void blank(float& c) {
  if (c != 0.0f) c = 0.0f;
}
void blank(ScreenPoint& p) {
  blank(p.x);
  blank(p.y);
}
// z and w are left alone, so a blanked vertex slot still holds whatever the add-on put there.
void blank(Slot& s) {
  blank(s.x);
  blank(s.y);
}

void setAlpha(float& a, float alpha) {
  if (a != alpha) a = alpha;
}

void setColour(Slot& slot, const float3& rgb, float alpha) {
  slot.x = rgb.x;
  slot.y = rgb.y;
  slot.z = rgb.z;
  setAlpha(slot.w, alpha);
}

void place(Slot& slot, float2 p) {
  slot.x = p.x;
  slot.y = p.y;
}

// The saved screen position of entry i, where the list of them reaches it.
void saveScreen(PointList& screen, std::size_t i, const float3& p) {
  // A shorter list is not grown; positions beyond its end are dropped.
  if (i < screen.size()) screen[i] = p;
}

// An exact test on x and y that ignores z, so (0, 0, 5) counts as at the origin.
bool offOrigin(const float3& p) { return p.x != 0.0f || p.y != 0.0f; }
// Measures the whole vector against a threshold, unlike offOrigin, which wants exact zeros.
bool nearOrigin(const float3& p) { return lengthSquared(p) < kDegenerateLengthSquared; }
// Segments, polylines, triangles and quads are empty once their first two
// points lie at the origin.
bool emptyLine(const PointList& e) { return nearOrigin(pointAt(e, 0)) && nearOrigin(pointAt(e, 1)); }
// Equal points give nothing to draw wherever they lie. A segment with both ends at (3, 3, 3) is
// hidden, yet it is not empty by emptyLine and so does not end the pass after the draw count.
bool firstTwoDiffer(const PointList& e) { return !(pointAt(e, 0) == pointAt(e, 1)); }

// Whether one of the first `drawn` entries would be projected.
template <class Kind>
bool anyVisible(const Kind& kind, std::size_t drawn) {
  for (std::size_t i = 0; i < drawn; ++i) {
    if (kind.visible(i)) return true;
  }
  return false;
}

// The buffer entries a caller sized by a list's capacity has; a capacity
// below 1 (which leaves the lists as they were) promises none.
std::size_t roomOf(std::int32_t capacity) { return capacity > 0 ? static_cast<std::size_t>(capacity) : 0; }

// The per-list protocol. A kind provides size(), visible(i), project(i, entry)
// and hide(i, entry) for entries below the draw count, and stops(i) and
// hidePast(i, entry) for those after it; hasView() tells whether it can
// project. Without a view a list that has an entry to project is passed over
// whole, so that no count is written for entries left unprojected. No entry
// at or past `room`, the buffer's promised length, is written.
template <class Kind, class Entry>
void projectList(Kind& kind, std::int32_t drawCount, std::size_t room, Entry* buffer, std::int32_t* count,
                 Rgba* colour, const Rgba& listColour) {
  // Either destination may be null, in which case that value is not written.
  const auto report = [&] {
    if (count != nullptr) *count = drawCount;
    if (colour != nullptr) *colour = listColour;
  };
  // Tested before the buffer, so that a switched-off list reports its negative count even to a
  // caller that passes no buffer.
  if (drawCount < 0) return report();
  // Without a buffer nothing is written, the count included.
  if (buffer == nullptr) return;
  // With 10 entries, a capacity of 8 and a draw count of 5, size is 8 and drawn is 5, so the
  // second loop can reach entries 5 to 7.
  const std::size_t size = std::min(kind.size(), room);
  const std::size_t drawn = std::min(static_cast<std::size_t>(drawCount), size);
  // Has to come before the first write. When nothing is visible the pass can go on without a view,
  // because hiding an entry never projects.
  if (!kind.hasView() && anyVisible(kind, drawn)) return;
  for (std::size_t i = 0; i < drawn; ++i) {
    if (kind.visible(i)) {
      kind.project(i, buffer[i]);
    } else {
      kind.hide(i, buffer[i]);
    }
  }
  // Clears what is left from a redraw that drew more entries. The first empty entry ends the loop,
  // so a long unused tail is not walked on every redraw. A draw count at or beyond size makes it
  // do nothing.
  for (std::size_t i = static_cast<std::size_t>(drawCount); i < size; ++i) {
    if (kind.stops(i)) break;
    kind.hidePast(i, buffer[i]);
  }
  report();
}

// Lists without a colour destination.
template <class Kind, class Entry>
void projectList(Kind& kind, std::int32_t drawCount, std::size_t room, Entry* buffer, std::int32_t* count) {
  // The null colour pointer keeps the placeholder Rgba from being written anywhere.
  projectList(kind, drawCount, room, buffer, count, nullptr, Rgba{});
}

// Holds the points by a mutable reference because projecting and hiding also update the saved
// screen positions, keeping them in step with the buffer.
class DotKind {
 public:
  bool hasView() const { return view_ != nullptr; }
  DotKind(const RegionProjection* view, DrawPoints& points) : view_(view), points_(points) {}
  std::size_t size() const { return points_.dots.size(); }
  bool visible(std::size_t i) const { return offOrigin(points_.dots[i]); }
  // The opposite of visible, so past the draw count the first dot at x = y = 0 ends the pass.
  bool stops(std::size_t i) const { return !offOrigin(points_.dots[i]); }
  void project(std::size_t i, DotEntry& e) {
    // The view can be dereferenced here because projectList returns early when a visible entry has
    // no view; the other kinds rely on the same check.
    const float2 s = projectToRegion(*view_, points_.dots[i]);
    e.point = {s.x, s.y};
    saveScreen(points_.dotScreen, i, {s.x, s.y, 0.0f});
  }
  void hide(std::size_t i, DotEntry& e) {
    blank(e.point);
    saveScreen(points_.dotScreen, i, {});
  }
  void hidePast(std::size_t i, DotEntry& e) { hide(i, e); }

 private:
  const RegionProjection* view_;
  DrawPoints& points_;
};

// Serves segments and polylines. Room is the length of the entry's point array and caps what is
// written: if the first polyline held six points, four would be projected for each entry.
template <class Entry, std::size_t Room>
class LineKind {
 public:
  bool hasView() const { return view_ != nullptr; }
  LineKind(const RegionProjection* view, const EntryList& entries)
      : view_(view), entries_(entries), points_(entries.empty() ? 0 : std::min(entries.front().size(), Room)) {}
  std::size_t size() const { return entries_.size(); }
  bool visible(std::size_t i) const { return firstTwoDiffer(entries_[i]); }
  bool stops(std::size_t i) const { return emptyLine(entries_[i]); }
  void project(std::size_t i, Entry& e) const {
    const PointList& entry = entries_[i];
    for (std::size_t k = 0; k < points_; ++k) {
      if (k < entry.size()) {
        const float2 s = projectToRegion(*view_, entry[k]);
        e.points[k] = {s.x, s.y};
      } else {
        // An entry shorter than the first one has its missing points blanked, so that they do not
        // keep an earlier redraw's position.
        blank(e.points[k]);
      }
    }
  }
  void hide(std::size_t, Entry& e) const {
    for (std::size_t k = 0; k < points_; ++k) blank(e.points[k]);
  }
  void hidePast(std::size_t i, Entry& e) const { hide(i, e); }

 private:
  const RegionProjection* view_;
  const EntryList& entries_;
  std::size_t points_;  // per entry, from the first entry's shape
};

// Triangles (3 vertex slots) and quads (4): the vertex count comes from the
// list's first entry, whose last point is the colour.
template <std::size_t VertexSlots>
class PolyKind {
 public:
  bool hasView() const { return view_ != nullptr; }
  using Entry = SlotEntry<static_cast<int>(VertexSlots) + 1>;
  PolyKind(const RegionProjection* view, const EntryList& entries) : view_(view), entries_(entries) {
    const std::size_t shape = entries.empty() ? 0 : entries.front().size();
    // A first entry of 4 points puts the colour at point 3. The test for 0 keeps an empty list or
    // entry from wrapping the unsigned subtraction.
    colourPoint_ = shape == 0 ? 0 : shape - 1;
    // Capped by the slots: in a triangle list a first entry of 6 points has its colour at point 5
    // but still gives 3 vertices.
    vertices_ = std::min(colourPoint_, VertexSlots);
  }
  std::size_t size() const { return entries_.size(); }
  bool visible(std::size_t i) const { return firstTwoDiffer(entries_[i]); }
  bool stops(std::size_t i) const { return emptyLine(entries_[i]); }
  void project(std::size_t i, Entry& e) const {
    const PointList& entry = entries_[i];
    for (std::size_t k = 0; k < vertices_; ++k) place(e.slots[k], projectToRegion(*view_, pointAt(entry, k)));
    // The colour goes to the slot after the vertex slots whatever the list's shape, so it has a
    // fixed place in the caller's entry.
    setColour(e.slots[VertexSlots], pointAt(entry, colourPoint_), 1.0f);
  }
  void hide(std::size_t, Entry& e) const {
    for (std::size_t k = 0; k < vertices_; ++k) blank(e.slots[k]);
  }
  void hidePast(std::size_t i, Entry& e) const { hide(i, e); }

 private:
  const RegionProjection* view_;
  const EntryList& entries_;
  std::size_t colourPoint_ = 0;
  std::size_t vertices_ = 0;
};

// Faces carry their own vertex count; the entries after the draw count are
// blanked over the count of the last face handled before them.
class FaceKind {
 public:
  bool hasView() const { return view_ != nullptr; }
  FaceKind(const RegionProjection* view, const EntryList& entries) : view_(view), entries_(entries) {}
  std::size_t size() const { return entries_.size(); }
  bool visible(std::size_t i) const {
    // The third point counts as well, so a face whose first vertex lies at x = y = 0 can still be
    // drawn.
    return offOrigin(pointAt(entries_[i], 0)) || offOrigin(pointAt(entries_[i], 2));
  }
  bool stops(std::size_t i) const {
    const float3 a = pointAt(entries_[i], 0), b = pointAt(entries_[i], 1);
    return a.x == 0.0f && a.y == 0.0f && b.x == 0.0f && b.y == 0.0f;
  }
  void project(std::size_t i, FaceEntry& e) {
    const PointList& entry = entries_[i];
    lastVertices_ = verticesOf(entry);
    for (std::size_t k = 0; k < lastVertices_; ++k) place(e.slots[k], projectToRegion(*view_, pointAt(entry, k)));
    // The colour's slot and point share one number: 3 for a triangle face, 4 for a quad.
    setColour(e.slots[lastVertices_], pointAt(entry, lastVertices_), kFaceAlpha);
  }
  void hide(std::size_t i, FaceEntry& e) {
    lastVertices_ = verticesOf(entries_[i]);
    // Uses the count just stored, so hiding a triangle face clears slots 0 to 2 and leaves its
    // colour slot alone.
    hidePast(i, e);
  }
  void hidePast(std::size_t, FaceEntry& e) const {
    for (std::size_t k = 0; k < lastVertices_; ++k) blank(e.slots[k]);
  }

 private:
  // The fifth point decides. At the origin it holds no colour, so the colour is fourth and the
  // face has 3 vertices; an entry of fewer than five points reads the same way, since pointAt
  // gives zero beyond its end.
  static std::size_t verticesOf(const PointList& entry) { return nearOrigin(pointAt(entry, 4)) ? 3 : 4; }
  const RegionProjection* view_;
  const EntryList& entries_;
  std::size_t lastVertices_ = 0;
};

class MarkerKind {
 public:
  bool hasView() const { return view_ != nullptr; }
  MarkerKind(const RegionProjection* view, DrawPoints& points, MarkerShape shape)
      : view_(view), points_(points), shape_(shape) {}
  std::size_t size() const { return points_.markers.size(); }
  bool visible(std::size_t i) const { return offOrigin(pointAt(points_.markers[i], 0)); }
  bool stops(std::size_t i) const { return !visible(i); }
  void project(std::size_t i, MarkerEntry& e) {
    const PointList& marker = points_.markers[i];
    const float2 s = projectToRegion(*view_, pointAt(marker, 0));
    // Saves the marker's centre, not the corners built from it below.
    saveScreen(points_.markerScreen, i, {s.x, s.y, 0.0f});
    const float a = shape_.halfWidth, b = shape_.halfHeight;
    // With a half width of 3 and a half height of 2, a marker projected to (100, 50) gets the
    // corners (97, 48), (103, 48) and (100, 53). The third corner is offset by the half width.
    place(e.slots[0], {s.x - a, s.y - b});
    place(e.slots[1], {s.x + a, s.y - b});
    place(e.slots[2], {s.x, s.y + a});
    setColour(e.slots[3], pointAt(marker, 1), 1.0f);
  }
  void hide(std::size_t i, MarkerEntry& e) {
    // The three corners collapse to the origin; the colour in the fourth slot stays.
    for (int k = 0; k < 3; ++k) blank(e.slots[k]);
    saveScreen(points_.markerScreen, i, {});
  }
  void hidePast(std::size_t i, MarkerEntry& e) { hide(i, e); }

 private:
  const RegionProjection* view_;
  DrawPoints& points_;
  MarkerShape shape_;
};

// Numbers, and texts when given their bytes and slots.
class LabelKind {
 public:
  // World positions need no view.
  bool hasView() const { return view_ != nullptr || !onScreen_; }
  // onScreen chooses between projected region coordinates and the stored world position.
  LabelKind(const RegionProjection* view, const EntryList& entries, bool onScreen)
      : view_(view), entries_(entries), onScreen_(onScreen) {}
  // Must be called before the list is projected, and the texts must outlive this object, which
  // keeps only their address. If it is not called, or slots is null, no text bytes are written.
  void withTexts(const std::vector<std::string>& texts, char* slots) {
    texts_ = &texts;
    slots_ = slots;
  }
  std::size_t size() const { return entries_.size(); }
  bool visible(std::size_t i) const { return offOrigin(pointAt(entries_[i], 0)); }
  bool stops(std::size_t i) const { return !visible(i); }
  void project(std::size_t i, LabelEntry& e) const {
    const float3 p = pointAt(entries_[i], 0);
    // On screen only x and y are written and z keeps its old value; a world position fills all
    // three.
    if (onScreen_) {
      const float2 s = projectToRegion(*view_, p);
      e.x = s.x;
      e.y = s.y;
    } else {
      e.x = p.x;
      e.y = p.y;
      e.z = p.z;
    }
    const float3 rgb = pointAt(entries_[i], 1);
    e.r = rgb.x;
    e.g = rgb.y;
    e.b = rgb.z;
    setAlpha(e.a, 1.0f);
    if (texts_ != nullptr && slots_ != nullptr) copyText(i);
  }
  void hide(std::size_t, LabelEntry& e) const {
    // z, the colour and the text bytes stay as they were.
    blank(e.x);
    blank(e.y);
  }
  void hidePast(std::size_t i, LabelEntry& e) const { hide(i, e); }

 private:
  void copyText(std::size_t i) const {
    static const std::string kNone;
    // An entry without a text of its own gets an empty one, so that its slot does not keep an
    // earlier string.
    const std::string& text = i < texts_->size() ? (*texts_)[i] : kNone;
    // Slots lie back to back, so entry 2 starts at byte 128.
    char* slot = slots_ + i * kTextSlotBytes;
    const std::size_t n = textSlotLength(text);
    std::memcpy(slot, text.data(), n);
    // memcpy copies no terminator, so it is added here. Bytes after it keep their old values.
    slot[n] = '\0';
  }
  const RegionProjection* view_;
  const EntryList& entries_;
  bool onScreen_;
  const std::vector<std::string>* texts_ = nullptr;
  char* slots_ = nullptr;
};

}  // namespace

// The limit of 63 leaves one of the slot's 64 bytes for the terminator.
std::size_t textSlotLength(const std::string& text) { return utf8PrefixLength(text, kTextSlotBytes - 1); }

void projectDots(const RegionProjection* view, DrawPoints& points, std::int32_t* count, DotEntry* buffer,
                 Rgba* colour) {
  DotKind kind(view, points);
  // The room comes from the capacity, by which the caller sizes the buffer, and not from the
  // list's length, which can be greater.
  projectList(kind, points.dotCount, roomOf(points.dotCapacity), buffer, count, colour, points.colour);
}

void projectSegments(const RegionProjection* view, const DrawLines& lines, std::int32_t* count,
                     SegmentEntry* buffer, Rgba* colour) {
  LineKind<SegmentEntry, 2> kind(view, lines.segments);
  projectList(kind, lines.segmentCount, roomOf(lines.segmentCapacity), buffer, count, colour, lines.segmentColour);
}

void projectPolylines(const RegionProjection* view, const DrawLines& lines, std::int32_t* count,
                      PolylineEntry* buffer, Rgba* colour) {
  LineKind<PolylineEntry, 4> kind(view, lines.polylines);
  projectList(kind, lines.polylineCount, roomOf(lines.polylineCapacity), buffer, count, colour, lines.polylineColour);
}

void projectTriangles(const RegionProjection* view, const DrawPolys& polys, std::int32_t* count,
                      TriangleEntry* buffer) {
  PolyKind<3> kind(view, polys.entries);
  projectList(kind, polys.count, roomOf(polys.capacity), buffer, count);
}

void projectQuads(const RegionProjection* view, const DrawPolys& polys, std::int32_t* count, QuadEntry* buffer) {
  PolyKind<4> kind(view, polys.entries);
  projectList(kind, polys.count, roomOf(polys.capacity), buffer, count);
}

void projectFaces(const RegionProjection* view, const DrawPolys& faces, std::int32_t* count, FaceEntry* buffer) {
  FaceKind kind(view, faces.entries);
  projectList(kind, faces.count, roomOf(faces.capacity), buffer, count);
}

void projectMarkers(const RegionProjection* view, DrawPoints& points, MarkerShape shape, std::int32_t* count,
                    MarkerEntry* buffer) {
  // The shape is in pixels and is applied after projection, so a marker keeps its size on screen
  // at any distance.
  MarkerKind kind(view, points, shape);
  projectList(kind, points.markerCount, roomOf(points.markerCapacity), buffer, count);
}

void projectNumbers(const RegionProjection* view, const CountedEntries& numbers, std::int32_t* count,
                    LabelEntry* buffer, bool onScreen) {
  LabelKind kind(view, numbers.entries, onScreen);
  // Numbers have no capacity field, so the list's own length serves as the room. A buffer that is
  // passed must hold at least that many entries.
  projectList(kind, numbers.count, numbers.entries.size(), buffer, count);
}

void projectTexts(const RegionProjection* view, const TextList& texts, std::int32_t* count, LabelEntry* buffer,
                  char* textSlots, bool onScreen) {
  LabelKind kind(view, texts.entries, onScreen);
  // textSlots may be null, and then only positions and colours are written. Otherwise it needs 64
  // bytes for each entry up to the draw count.
  kind.withTexts(texts.texts, textSlots);
  // As with the numbers, the label buffer must be as long as the list of entries.
  projectList(kind, texts.count, texts.entries.size(), buffer, count);
}

}  // namespace sl::overlay
