// Values of host enumerations the library tests and writes.
#pragma once

#include <cstdint>

namespace sl::host {

// Object.type
inline constexpr std::int16_t kObjectMesh = 1;
inline constexpr std::int16_t kObjectCurve = 2;
inline constexpr std::int16_t kObjectArmature = 25;
// ScrArea.spacetype
inline constexpr char kSpaceView3D = 1;
inline constexpr char kSpaceNode = 16;
// ARegion.regiontype
inline constexpr std::int16_t kRegionWindow = 0;
// IDProperty.type
enum class IdPropType : char { String = 0, Int = 1, Float = 2, Array = 5, Group = 6, Id = 7, Double = 8 };

// ViewLayer.flag: a layer for rendering only (VIEW_LAYER_RENDER).
inline constexpr std::int16_t kViewLayerRender = 1 << 0;
// Base.flag: BASE_SELECTED.
inline constexpr std::int16_t kBaseSelected = 1 << 0;
// Object.restrictflag: hidden in the viewport, not selectable, not rendered.
inline constexpr char kRestrictViewport = 1 << 0;
inline constexpr char kRestrictSelect = 1 << 1;
inline constexpr char kRestrictRender = 1 << 2;
// ARegion.do_draw: redraw, partial redraw, no rebuild, drawing in progress.
inline constexpr std::int16_t kRegionDraw = 1 << 0;
inline constexpr std::int16_t kRegionDrawPartial = 1 << 1;
inline constexpr std::int16_t kRegionDrawNoRebuild = 1 << 2;
inline constexpr std::int16_t kRegionDrawing = 1 << 3;
// From 3.4 on: only the editor overlays are to be drawn again.
inline constexpr std::int16_t kRegionDrawEditorOverlays = 1 << 5;
// ID.tag: an extra user is wanted (LIB_TAG_EXTRAUSER), and counted
// (LIB_TAG_EXTRAUSER_SET).
inline constexpr std::int32_t kTagExtraUser = 1 << 2;
inline constexpr std::int32_t kTagExtraUserSet = 1 << 7;
// IDProperty.flag bits set on what the library creates: overridable, ghost.
inline constexpr std::int16_t kIdPropOverridable = 1 << 0;
inline constexpr std::int16_t kIdPropGhost = 1 << 7;

}  // namespace sl::host
