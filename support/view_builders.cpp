/*
 * Computes view and projection matrices on the CPU and writes them, with rectangles, events and
 * node spaces, into host records. A view is usually set up by passing the results of lookAt and
 * one of the projection functions to setViewMatrices, which multiplies them and derives the
 * perspective flag from the projection itself. The matrix functions share the column-major
 * indexing of at, so a change there affects them all. The setters fill records that the caller
 * already has, while the make and add functions and setEventPosition allocate from the arena.
 */
#include "support/view_builders.h"

#include <cmath>

namespace sl::hostbuild {
namespace F = host::fields;

namespace {

Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float dot3(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 cross3(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// v must not have zero length, as the division would then give components that are not finite.
Vec3 unit(const Vec3& v) {
  const float len = std::sqrt(dot3(v, v));
  return {v[0] / len, v[1] / len, v[2] / len};
}

// Element (column c, row r) of a column-major matrix.
float& at(Mat4& m, int c, int r) { return m[static_cast<std::size_t>(c * 4 + r)]; }
float at(const Mat4& m, int c, int r) { return m[static_cast<std::size_t>(c * 4 + r)]; }

}  // namespace

// Applied to a column vector, the product applies b first and then a, which is why persmat is
// projection times viewmat.
Mat4 multiply(const Mat4& a, const Mat4& b) {
  Mat4 out{};
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += at(a, k, r) * at(b, c, k);
      at(out, c, r) = sum;
    }
  }
  return out;
}

// The camera's axes become the rows of the rotation, and the last column moves eye to the origin.
// From (0, 0, 5) towards the origin with up (0, 1, 0), back is (0, 0, 1), right is (1, 0, 0) and
// the z translation is -5. eye and target must differ and up must not be parallel to the view
// direction, or unit gets a zero vector.
Mat4 lookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
  const Vec3 back = unit(sub(eye, target));
  const Vec3 right = unit(cross3(up, back));
  const Vec3 trueUp = cross3(back, right);
  Mat4 m{};
  const Vec3 rows[3] = {right, trueUp, back};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) at(m, c, r) = rows[r][static_cast<std::size_t>(c)];
    at(m, 3, r) = -dot3(rows[r], eye);
  }
  at(m, 3, 3) = 1.0f;
  return m;
}

Mat4 perspectiveProjection(float fovY, float aspect, float nearClip, float farClip) {
  const float f = 1.0f / std::tan(fovY / 2.0f);
  Mat4 m{};
  at(m, 0, 0) = f / aspect;
  at(m, 1, 1) = f;
  at(m, 2, 2) = (farClip + nearClip) / (nearClip - farClip);
  // Puts -z into w, so the later divide shrinks distant points. With clips 1 and 3 the depth terms
  // are -2 and -3: z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1.
  at(m, 2, 3) = -1.0f;
  at(m, 3, 2) = 2.0f * farClip * nearClip / (nearClip - farClip);
  return m;
}

Mat4 orthographicProjection(float halfWidth, float halfHeight, float nearClip, float farClip) {
  Mat4 m{};
  at(m, 0, 0) = 1.0f / halfWidth;
  at(m, 1, 1) = 1.0f / halfHeight;
  at(m, 2, 2) = -2.0f / (farClip - nearClip);
  // w stays 1, so depth is linear: with clips 1 and 3, z = -1 maps to -1 and z = -3 to 1.
  at(m, 3, 2) = -(farClip + nearClip) / (farClip - nearClip);
  at(m, 3, 3) = 1.0f;
  return m;
}

void setRegionRect(Ref<host::ARegion> region, int x, int y, int width, int height) {
  std::int32_t* rect = region.ptr(F::ARegion::winrct);
  rect[0] = x;
  // The maximum is inclusive: x = 10 and width = 100 give 109, while winx keeps the full 100.
  rect[1] = x + width - 1;
  rect[2] = y;
  rect[3] = y + height - 1;
  region.set(F::ARegion::winx, static_cast<std::int16_t>(width));
  region.set(F::ARegion::winy, static_cast<std::int16_t>(height));
}

void setPersmat(Ref<host::RegionView3D> view, const Mat4& persmat) {
  std::memcpy(view.ptr(F::RegionView3D::persmat), persmat.data(), sizeof(Mat4));
}

void setViewMatrices(Ref<host::RegionView3D> view, const Mat4& viewmat, const Mat4& projection, ViewKind kind) {
  std::memcpy(view.ptr(F::RegionView3D::viewmat), viewmat.data(), sizeof(Mat4));
  setPersmat(view, multiply(projection, viewmat));
  // Element (3, 3) is 0 from perspectiveProjection and 1 from orthographicProjection. kind is
  // stored separately, so a camera view may have either projection.
  view.set(F::RegionView3D::is_persp, static_cast<char>(at(projection, 3, 3) == 0.0f ? 1 : 0));
  view.set(F::RegionView3D::persp, static_cast<char>(kind));
}

Ref<host::wmEvent> setEventPosition(HostArena& arena, Ref<host::wmWindow> window, int x, int y) {
  const auto event = arena.make<host::wmEvent>();
  // One check covers both coordinates; the event is attached to the window even when they cannot
  // be written.
  if (F::wmEvent::x.present()) {
    event.set(F::wmEvent::x, std::int32_t{x});
    event.set(F::wmEvent::y, std::int32_t{y});
  }
  window.set(F::wmWindow::eventstate, event.addr());
  return event;
}

void setView2D(Ref<host::ARegion> region, const Rect2D& cur, const RectPixels& mask) {
  const Ref<host::View2D> v2d = region.sub(F::ARegion::v2d);
  // Spelled out in the order xmin, xmax, ymin, ymax, so the copied layout does not depend on how
  // Rect2D is declared.
  const float curValues[4] = {cur.xmin, cur.xmax, cur.ymin, cur.ymax};
  const std::int32_t maskValues[4] = {mask.xmin, mask.xmax, mask.ymin, mask.ymax};
  std::memcpy(v2d.ptr(F::View2D::cur), curValues, sizeof curValues);
  std::memcpy(v2d.ptr(F::View2D::mask), maskValues, sizeof maskValues);
}

Ref<host::bNodeTree> makeNodeTree(HostArena& arena, std::u8string_view name, std::u8string_view idname) {
  const auto tree = makeDataBlock<host::bNodeTree>(arena, name);
  setText(tree, F::bNodeTree::idname, idname);
  return tree;
}

Ref<host::SpaceNode> addNodeSpace(HostArena& arena, Ref<host::ScrArea> area, std::u8string_view treeIdname,
                                  Ref<host::bNodeTree> tree, char spacetype) {
  const auto space = arena.make<host::SpaceNode>();
  // The type is written through SpaceLink, viewed at the same address as the SpaceNode.
  Ref<host::SpaceLink>(space.addr()).set(F::SpaceLink::spacetype, spacetype);
  setText(space, F::SpaceNode::tree_idname, treeIdname);
  space.set(F::SpaceNode::nodetree, tree.addr());
  appendToList(area, F::ScrArea::spacedata, space);
  return space;
}

}  // namespace sl::hostbuild
