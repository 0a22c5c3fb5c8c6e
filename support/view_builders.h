// Builders of the view records: regions with their window rectangles and
// sizes, 3D view data with its matrices and projection flags, View2D
// rectangles, node-editor spaces and trees, and window events. Matrices are
// the host's: 4x4 floats column by column, the OpenGL conventions of its
// views (the camera looks down its -Z).
#pragma once

#include <string_view>

#include "support/host_builders.h"

namespace sl::hostbuild {

// a * b, column by column.
Mat4 multiply(const Mat4& a, const Mat4& b);

// The view matrix of a camera at eye looking at target, with up the
// direction that appears upwards.
Mat4 lookAt(const Vec3& eye, const Vec3& target, const Vec3& up);
// A perspective projection with the vertical field of view fovY (radians).
Mat4 perspectiveProjection(float fovY, float aspect, float nearClip, float farClip);
// An orthographic projection of the box halfWidth x halfHeight around the
// view axis, from nearClip to farClip in front of the camera.
Mat4 orthographicProjection(float halfWidth, float halfHeight, float nearClip, float farClip);

// The region's window rectangle from (x, y) and its size, as the host keeps
// them: winrct xmax = x + width - 1, ymax = y + height - 1.
void setRegionRect(Ref<host::ARegion> region, int x, int y, int width, int height);

enum class ViewKind : char { ortho = 0, perspective = 1, camera = 2 };
// viewmat, persmat = projection * viewmat, is_persp (set for a projection
// that divides by depth) and persp.
void setViewMatrices(Ref<host::RegionView3D> view, const Mat4& viewmat, const Mat4& projection, ViewKind kind);
void setPersmat(Ref<host::RegionView3D> view, const Mat4& persmat);

// The window's last event, at (x, y) in window pixels; without its position
// in builds whose event layout is not known (4.2 on).
Ref<host::wmEvent> setEventPosition(HostArena& arena, Ref<host::wmWindow> window, int x, int y);

// The region's View2D: cur (xmin, xmax, ymin, ymax view coordinates) and
// mask (xmin, xmax, ymin, ymax pixels).
struct Rect2D {
  float xmin, xmax, ymin, ymax;
};
struct RectPixels {
  std::int32_t xmin, xmax, ymin, ymax;
};
void setView2D(Ref<host::ARegion> region, const Rect2D& cur, const RectPixels& mask);

// A node tree data-block of the given type.
Ref<host::bNodeTree> makeNodeTree(HostArena& arena, std::u8string_view name, std::u8string_view idname);
// A node-editor space appended to the area's spaces, showing tree (may be
// null) and naming its tree type; spacetype picks another kind of space.
Ref<host::SpaceNode> addNodeSpace(HostArena& arena, Ref<host::ScrArea> area, std::u8string_view treeIdname,
                                  Ref<host::bNodeTree> tree, char spacetype = kSpaceNode);

}  // namespace sl::hostbuild
