// A bound 3D view for the view tests: a region at window pixel (30, 40) with
// its view data, a mouse event, and the camera frame the view is made from,
// so that the expected values follow from the camera's geometry rather than
// from inverting the matrices the library inverts.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "exports/exports.h"
#include "runtime/host_context.h"
#include "support/view_builders.h"

namespace sl::view::test {
using namespace hostbuild;

using D3 = std::array<double, 3>;

inline D3 operator+(const D3& a, const D3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline D3 operator-(const D3& a, const D3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline D3 operator*(const D3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline double dotD(const D3& a, const D3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline D3 crossD(const D3& a, const D3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline D3 unitD(const D3& v) { return v * (1.0 / std::sqrt(dotD(v, v))); }

// A camera at eye looking at target: its right, up and backward axes.
struct CameraFrame {
  D3 eye, right, up, back;
  CameraFrame(const D3& eyeAt, const D3& target, const D3& upHint) : eye(eyeAt) {
    back = unitD(eye - target);
    right = unitD(crossD(upHint, back));
    up = crossD(back, right);
  }
  D3 toWorld(const D3& v) const { return right * v[0] + up * v[1] + back * v[2]; }
  D3 toView(const D3& p) const {
    const D3 d = p - eye;
    return {dotD(d, right), dotD(d, up), dotD(d, back)};
  }
};

inline Vec3 f3(const D3& v) { return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])}; }

inline void expectNear(const float* got, const D3& want, double tolerance, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[static_cast<std::size_t>(i)], tolerance) << what << "[" << i << "]";
}

class BoundView : public testing::Test {
 protected:
  static constexpr int kRegionX = 30, kRegionY = 40;
  void SetUp() override { currentContextG = {}; }
  void TearDown() override { currentContextG = {}; }

  // Builds the view, binds it with SetMain and puts the mouse at region pixel
  // (mx, my).
  void perspective(const CameraFrame& cam, float fovY, int width, int height) {
    make(cam, perspectiveProjection(fovY, static_cast<float>(width) / static_cast<float>(height), 0.1f, 100.0f),
         ViewKind::perspective, width, height);
  }
  void orthographic(const CameraFrame& cam, float halfWidth, float halfHeight, float nearClip, float farClip,
                    int width, int height, ViewKind kind = ViewKind::ortho) {
    make(cam, orthographicProjection(halfWidth, halfHeight, nearClip, farClip), kind, width, height);
  }
  void mouseAt(int mx, int my) { setEventPosition(arena, vp.window, kRegionX + mx, kRegionY + my); }
  // Whether the library reads the mouse from the window's last event: the
  // event layouts of 4.2 on are not known yet, and there the mouse is given.
  static bool eventMouseRead() { return host::fields::wmEvent::x.present(); }
  static constexpr char kNoEventMouse[] = "this build's event records are not read";

  HostArena arena;
  Viewport vp = makeViewport(arena);

 private:
  void make(const CameraFrame& cam, const Mat4& projection, ViewKind kind, int width, int height) {
    const D3 target = cam.eye - cam.back;
    setViewMatrices(vp.view, lookAt(f3(cam.eye), f3(target), f3(cam.up)), projection, kind);
    setRegionRect(vp.region, kRegionX, kRegionY, width, height);
    SetMain(vp.context.addr());
  }
};

}  // namespace sl::view::test
