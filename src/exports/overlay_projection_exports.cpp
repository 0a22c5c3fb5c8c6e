// Overlay draw lists projected into the caller's vertex buffers on redraw.
// Each buffer holds one entry per list entry (the list's defined capacity),
// in the entry layout of its kind (overlay/caller_entries.h): dots 8 bytes,
// segments 16, polylines 32, triangles and markers 64, quads and faces 80,
// numbers and texts 32 with 64 bytes of text slot per text in a second
// buffer. Colour destinations are four floats, counts one int32 each.
#include <optional>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "diagnostics/text.h"
#include "exports/exports.h"
#include "exports/overlay_state_instance.h"
#include "overlay/list_projection.h"
#include "runtime/export_guard.h"
#include "runtime/host_context.h"
#include "view/region_view.h"

namespace {
namespace ov = sl::overlay;
using ov::overlayListsG;

// The bound 3D view's projection; reported and empty while unbound.
std::optional<sl::RegionProjection> boundProjection(const char* functionU8) {
  const sl::CurrentContext& g = sl::currentContextG;
  if (!g.regionG) {
    sl::view::reportUnbound(functionU8, "regionG");
    return std::nullopt;
  }
  if (!g.rv3dG) {
    sl::view::reportUnbound(functionU8, "rv3dG");
    return std::nullopt;
  }
  return sl::view::projectionOf(g.regionG, g.rv3dG);
}

template <class Entry>
Entry* entries(float* buffer) {
  return reinterpret_cast<Entry*>(buffer);
}
ov::Rgba* colour(float* destination) { return reinterpret_cast<ov::Rgba*>(destination); }
std::int32_t* element(std::int32_t* counts, int i) { return counts != nullptr ? counts + i : nullptr; }

// Runs the projection of an export on the bound view. Without one, what needs
// no projection is still written (the counts and colours of switched-off
// lists, blanking, world positions); lists with entries to project are passed
// over.
template <class Fn>
void onBoundView(const char* functionU8, Fn&& work) {
  sl::guardedExport(functionU8, [&] {
    const auto view = boundProjection(functionU8);
    work(view ? &*view : nullptr);
  });
}
}  // namespace

// Buffers: one entry per main dot, polyline and segment (the main points' and
// lines' capacities) and per triangle, quad and face (their capacities).
SL_EXPORT void 下上画bl(std::int32_t* dotCount, float* dots, float* dotColour, std::int32_t* segmentCount,
                     float* segments, float* segmentColour, std::int32_t* polylineCount, float* polylines,
                     float* polylineColour, std::int32_t* triangleCount, float* triangles, std::int32_t* quadCount,
                     float* quads, std::int32_t* faceCount, float* faces) {
  onBoundView(SL_U8("下上画bl"), [&](const sl::RegionProjection* view) {
    ov::OverlayLists& lists = overlayListsG;
    ov::projectDots(view, lists.mainPoints, dotCount, entries<ov::DotEntry>(dots), colour(dotColour));
    ov::projectPolylines(view, lists.mainLines, polylineCount, entries<ov::PolylineEntry>(polylines),
                         colour(polylineColour));
    ov::projectSegments(view, lists.mainLines, segmentCount, entries<ov::SegmentEntry>(segments),
                        colour(segmentColour));
    ov::projectTriangles(view, lists.triangles, triangleCount, entries<ov::TriangleEntry>(triangles));
    ov::projectQuads(view, lists.quads, quadCount, entries<ov::QuadEntry>(quads));
    ov::projectFaces(view, lists.faces, faceCount, entries<ov::FaceEntry>(faces));
  });
}

// The counts go to element `slot` of each count array (slot + 1 ints or
// more); a negative slot is refused. Buffers as for 下上画bl.
SL_EXPORT void 下上画1丅一乛(std::int32_t slot, std::int32_t* dotCounts, float* dots, float* dotColour,
                        std::int32_t* segmentCounts, float* segments, float* segmentColour,
                        std::int32_t* polylineCounts, float* polylines, float* polylineColour) {
  const char* function = SL_U8("下上画1丅一乛");
  if (slot < 0) {
    sl::consolef("★★ %s ,i ＜ 0 ,i=%d\n", sl::s巜charU(function), slot);
    return;
  }
  onBoundView(function, [&](const sl::RegionProjection* view) {
    ov::OverlayLists& lists = overlayListsG;
    ov::projectDots(view, lists.mainPoints, element(dotCounts, slot), entries<ov::DotEntry>(dots),
                    colour(dotColour));
    ov::projectSegments(view, lists.mainLines, element(segmentCounts, slot), entries<ov::SegmentEntry>(segments),
                        colour(segmentColour));
    ov::projectPolylines(view, lists.mainLines, element(polylineCounts, slot),
                         entries<ov::PolylineEntry>(polylines), colour(polylineColour));
  });
}

// Count arrays of 4 ints; buffers: one entry per dot and polyline of each
// curve set, per main segment and per face.
SL_EXPORT void 下上曲线画(std::int32_t* dotCounts, float* dots1, float* dotColour1, float* dots2, float* dotColour2,
                      float* dots3, float* dotColour3, float* dots4, float* dotColour4, std::int32_t* segmentCount,
                      float* segments, float* segmentColour, std::int32_t* polylineCounts, float* polylines1,
                      float* polylineColour1, float* polylines2, float* polylineColour2, float* polylines3,
                      float* polylineColour3, float* polylines4, float* polylineColour4, std::int32_t* faceCount,
                      float* faces) {
  onBoundView(SL_U8("下上曲线画"), [&](const sl::RegionProjection* view) {
    ov::OverlayLists& lists = overlayListsG;
    float* const dots[ov::kCurveSets][2] = {{dots1, dotColour1}, {dots2, dotColour2}, {dots3, dotColour3},
                                            {dots4, dotColour4}};
    float* const polylines[ov::kCurveSets][2] = {{polylines1, polylineColour1}, {polylines2, polylineColour2},
                                                 {polylines3, polylineColour3}, {polylines4, polylineColour4}};
    for (int s = 0; s < ov::kCurveSets; ++s) {
      ov::projectDots(view, lists.curveSets[static_cast<std::size_t>(s)].points, element(dotCounts, s),
                      entries<ov::DotEntry>(dots[s][0]), colour(dots[s][1]));
    }
    ov::projectSegments(view, lists.mainLines, segmentCount, entries<ov::SegmentEntry>(segments),
                        colour(segmentColour));
    for (int s = 0; s < ov::kCurveSets; ++s) {
      ov::projectPolylines(view, lists.curveSets[static_cast<std::size_t>(s)].lines, element(polylineCounts, s),
                           entries<ov::PolylineEntry>(polylines[s][0]), colour(polylines[s][1]));
    }
    ov::projectFaces(view, lists.faces, faceCount, entries<ov::FaceEntry>(faces));
  });
}

// Count arrays of 4 ints; buffers: one entry per dot (1) and segment (200) of
// each circle set once defined.
SL_EXPORT void 下上圆画(std::int32_t* dotCounts, float* dots1, float* dotColour1, std::int32_t* segmentCounts,
                     float* segments1, float* segmentColour1, float* dots2, float* dotColour2, float* segments2,
                     float* segmentColour2, float* dots3, float* dotColour3, float* segments3, float* segmentColour3,
                     float* dots4, float* dotColour4, float* segments4, float* segmentColour4) {
  onBoundView(SL_U8("下上圆画"), [&](const sl::RegionProjection* view) {
    float* const sets[ov::kCircleSets][4] = {{dots1, dotColour1, segments1, segmentColour1},
                                             {dots2, dotColour2, segments2, segmentColour2},
                                             {dots3, dotColour3, segments3, segmentColour3},
                                             {dots4, dotColour4, segments4, segmentColour4}};
    for (int s = 0; s < ov::kCircleSets; ++s) {
      ov::CircleSet& set = overlayListsG.circleSets[static_cast<std::size_t>(s)];
      ov::projectDots(view, set.points, element(dotCounts, s), entries<ov::DotEntry>(sets[s][0]),
                      colour(sets[s][1]));
      ov::projectSegments(view, set.lines, element(segmentCounts, s), entries<ov::SegmentEntry>(sets[s][2]),
                          colour(sets[s][3]));
    }
  });
}

// One 64-byte entry per main marker (the marker capacity).
SL_EXPORT void 下上点厶画(std::int32_t* markerCount, float* markers) {
  onBoundView(SL_U8("下上点厶画"), [&](const sl::RegionProjection* view) {
    const ov::MarkerShape shape{static_cast<float>(overlayListsG.markerHalfWidth),
                                static_cast<float>(overlayListsG.markerHalfHeight)};
    ov::projectMarkers(view, overlayListsG.mainPoints, shape, markerCount, entries<ov::MarkerEntry>(markers));
  });
}

// One 32-byte entry per number. project != 0: screen positions; 0: world
// positions.
SL_EXPORT void 下上数画(std::int32_t* count, float* numbers, std::int32_t project) {
  onBoundView(SL_U8("下上数画"), [&](const sl::RegionProjection* view) {
    ov::projectNumbers(view, overlayListsG.numbers, count, entries<ov::LabelEntry>(numbers), project != 0);
  });
}

// One 32-byte entry per text in labels and 64 bytes per text in textSlots.
// The opposite sense: raw != 0 keeps world positions, 0 gives screen ones.
SL_EXPORT void 下上字画(std::int32_t* count, float* labels, char* textSlots, std::int32_t raw) {
  onBoundView(SL_U8("下上字画"), [&](const sl::RegionProjection* view) {
    ov::projectTexts(view, overlayListsG.texts, count, entries<ov::LabelEntry>(labels), textSlots, raw == 0);
  });
}
