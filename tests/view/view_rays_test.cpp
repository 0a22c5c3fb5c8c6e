// Rays and points under the mouse, and world points in region pixels, in a
// known perspective and orthographic view. The expected values are those of
// the host's view utilities, derived from the camera's geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "tests/support/capture.h"
#include "tests/view/view_fixture.h"

namespace sl::view::test {
namespace {

constexpr double kTol = 2e-5;

// Device coordinates of region pixel m in a region of `size` pixels.
double device(int m, int size) { return 2.0 * m / size - 1.0; }

struct PerspectiveCase {
  const char* name;
  CameraFrame cam;
  float fovY;
  int width, height, mx, my;
  D3 depthPoint;
};

class Perspective : public BoundView, public testing::WithParamInterface<PerspectiveCase> {};

TEST_P(Perspective, DirectionLocationAndProjectionFollowTheCamera) {
  if (!eventMouseRead()) GTEST_SKIP() << kNoEventMouse;
  const PerspectiveCase& c = GetParam();
  perspective(c.cam, c.fovY, c.width, c.height);
  mouseAt(c.mx, c.my);
  const double t = std::tan(c.fovY / 2.0), aspect = static_cast<double>(c.width) / c.height;
  const D3 direction =
      unitD(c.cam.toWorld({device(c.mx, c.width) * aspect * t, device(c.my, c.height) * t, -1.0}));

  float out[3] = {9, 9, 9};
  region_2d_to_vector_3d(vp.context.addr(), out);
  expectNear(out, direction, kTol, "direction");

  // On the plane through the depth point that faces the view.
  const double along = dotD(c.depthPoint - c.cam.eye, c.cam.back) / dotD(direction, c.cam.back);
  const D3 location = c.cam.eye + direction * along;
  const float depth[3] = {static_cast<float>(c.depthPoint[0]), static_cast<float>(c.depthPoint[1]),
                          static_cast<float>(c.depthPoint[2])};
  float at[3] = {}, up[3] = {};
  std::int32_t mouse[2] = {};
  region_2d_to_location_3d(vp.context.addr(), depth, at, up, mouse);
  expectNear(at, location, 1e-4 * (1 + std::abs(along)), "location");
  expectNear(up, c.cam.up, kTol, "up");
  EXPECT_EQ(mouse[0], c.mx);
  EXPECT_EQ(mouse[1], c.my);

  // The depth point itself, back to region pixels.
  const D3 v = c.cam.toView(c.depthPoint);
  const double px = c.width / 2.0 * (1 + v[0] / -v[2] / (aspect * t));
  const double py = c.height / 2.0 * (1 + v[1] / -v[2] / t);
  float pixel[2] = {};
  location_3d_to_region_2d凸(vp.region.addr(), vp.view.addr(), depth, pixel);
  EXPECT_NEAR(pixel[0], px, 1e-3);
  EXPECT_NEAR(pixel[1], py, 1e-3);

  // The ray starts at the eye whatever the clamp.
  float origin[3] = {}, viewInverse[16] = {};
  Δ鼠镜位(vp.context.addr(), nullptr, origin, viewInverse, 2.0f);
  expectNear(origin, c.cam.eye, 1e-4, "origin");
  expectNear(viewInverse + 12, c.cam.eye, 1e-4, "view inverse translation");
  expectNear(viewInverse + 8, c.cam.back, kTol, "view inverse backward axis");
}

// The general case's values agree with Blender 3.4.1's view3d_utils on the
// same matrices: direction (-0.785177, 0.589762, -0.188887), location
// (-2.20244, -1.341228, 1.507906), pixel (144.46825, 106.96719).
INSTANTIATE_TEST_SUITE_P(
    Views, Perspective,
    testing::Values(PerspectiveCase{"down_from_above_at_the_centre", {{0, 0, 10}, {0, 0, 0}, {0, 1, 0}}, 1.5707964f,
                                    200, 100, 100, 50, {5, 5, 0}},
                    PerspectiveCase{"down_from_above_off_centre", {{0, 0, 10}, {0, 0, 0}, {0, 1, 0}}, 1.5707964f, 200,
                                    100, 150, 75, {0, 0, 0}},
                    PerspectiveCase{"general", {{4, -6, 3}, {0.5, 0.2, 0.1}, {0, 0, 1}}, 0.8f, 320, 200, 57, 143,
                                    {0.3, -0.4, 0.5}}),
    [](const auto& view) { return std::string(view.param.name); });

struct OrthoCase {
  const char* name;
  CameraFrame cam;
  float halfWidth, halfHeight, nearClip, farClip;
  int width, height, mx, my;
  D3 depthPoint;
};

class Orthographic : public BoundView, public testing::WithParamInterface<OrthoCase> {};

TEST_P(Orthographic, ParallelRaysFromTheVolumesFace) {
  if (!eventMouseRead()) GTEST_SKIP() << kNoEventMouse;
  const OrthoCase& c = GetParam();
  orthographic(c.cam, c.halfWidth, c.halfHeight, c.nearClip, c.farClip, c.width, c.height);
  mouseAt(c.mx, c.my);
  const D3 forward = c.cam.back * -1.0;
  // The point under the mouse on the plane halfway through the volume.
  const D3 middle = c.cam.eye + c.cam.right * (device(c.mx, c.width) * c.halfWidth) +
                    c.cam.up * (device(c.my, c.height) * c.halfHeight) +
                    forward * ((c.nearClip + c.farClip) / 2.0);
  const double halfDepth = (c.farClip - c.nearClip) / 2.0;

  float out[3] = {};
  region_2d_to_vector_3d(vp.context.addr(), out);
  expectNear(out, forward, kTol, "direction");

  const float depth[3] = {static_cast<float>(c.depthPoint[0]), static_cast<float>(c.depthPoint[1]),
                          static_cast<float>(c.depthPoint[2])};
  float at[3] = {};
  region_2d_to_location_3d(vp.context.addr(), depth, at, nullptr, nullptr);
  expectNear(at, middle + forward * dotD(c.depthPoint - middle, forward), 1e-4, "location");

  // Clamps: 0 keeps the middle; otherwise the origin moves back towards the
  // viewer by the half depth, limited to |clamp|, the other way for a negative
  // clamp.
  struct Clamp {
    float clamp;
    double back;
  };
  for (const Clamp k : {Clamp{0, 0}, Clamp{2, 2}, Clamp{-2, -2}, Clamp{1000, halfDepth}}) {
    float origin[3] = {};
    Δ鼠镜位(vp.context.addr(), nullptr, origin, nullptr, k.clamp);
    expectNear(origin, middle + c.cam.back * k.back, 1e-4, "clamped origin");
  }
}

// The general case agrees with Blender 3.4.1: direction (-0.455276, 0.806488,
// -0.377228), origin with clamp 2 (1.868364, -8.771531, 4.949152), location
// (-2.294641, -1.397068, 1.499793).
INSTANTIATE_TEST_SUITE_P(
    Views, Orthographic,
    testing::Values(OrthoCase{"top", {{1, 2, 0}, {1, 2, -1}, {0, 1, 0}}, 4, 2, -10, 10, 200, 100, 150, 75, {7, -1, 4}},
                    OrthoCase{"top_other_corner", {{1, 2, 0}, {1, 2, -1}, {0, 1, 0}}, 4, 2, -10, 10, 200, 100, 0, 0,
                              {7, -1, 4}},
                    OrthoCase{"general", {{4, -6, 3}, {0.5, 0.2, 0.1}, {0, 0, 1}}, 5, 3, -20, 20, 320, 200, 57, 143,
                              {0.3, -0.4, 0.5}}),
    [](const auto& view) { return std::string(view.param.name); });

TEST_F(BoundView, TheCameraViewAndAGivenMouseKeepTheUnclampedOrigin) {
  const CameraFrame cam{{1, 2, 0}, {1, 2, -1}, {0, 1, 0}};
  orthographic(cam, 4, 2, -10, 10, 200, 100, ViewKind::camera);
  const std::int32_t mouse[2] = {150, 75};  // no event needed
  float origin[3] = {}, viewInverse[16];
  std::fill_n(viewInverse, 16, 9.0f);
  Δ鼠镜位(vp.context.addr(), mouse, origin, viewInverse, 2.0f);
  expectNear(origin, {3, 3, 0}, 1e-5, "origin");
  EXPECT_EQ(viewInverse[0], 1.0f);
  // A null out stops before the view inverse is written.
  std::fill_n(viewInverse, 16, 9.0f);
  Δ鼠镜位(vp.context.addr(), mouse, nullptr, viewInverse, 2.0f);
  EXPECT_EQ(viewInverse[0], 9.0f);
}

TEST_F(BoundView, KnownPointsLandOnKnownPixels) {
  // Identity persmat on 200 x 100: (x, y) lands at (100 x + 100, 50 y + 50).
  setPersmat(vp.view, kIdentity);
  setRegionRect(vp.region, 0, 0, 200, 100);
  const float point[3] = {0.5f, -0.5f, 0};
  float pixel[2] = {};
  location_3d_to_region_2d凸(vp.region.addr(), vp.view.addr(), point, pixel);
  EXPECT_EQ(pixel[0], 150.0f);
  EXPECT_EQ(pixel[1], 25.0f);
  // An odd size halves to a fraction.
  setRegionRect(vp.region, 0, 0, 201, 101);
  location_3d_to_region_2d凸(vp.region.addr(), vp.view.addr(), point, pixel);
  EXPECT_EQ(pixel[0], 150.75f);
  EXPECT_EQ(pixel[1], 25.25f);
}

TEST_F(BoundView, ARayAlongTheDepthPlaneLeavesTheLocation) {
  if (!eventMouseRead()) GTEST_SKIP() << kNoEventMouse;
  // The projection looks along -X from the origin while the view matrix looks
  // along -Z: the ray under the centre runs inside the plane that faces the
  // view, so no depth point is defined.
  perspective(CameraFrame{{0, 0, 0}, {-1, 0, 0}, {0, 1, 0}}, 1.5707964f, 200, 100);
  const Mat4 alongZ = lookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  std::memcpy(vp.view.ptr(host::fields::RegionView3D::viewmat), alongZ.data(), sizeof alongZ);
  mouseAt(100, 50);
  const float depth[3] = {5, 5, -3};
  float at[3] = {9, 9, 9}, up[3] = {};
  region_2d_to_location_3d(vp.context.addr(), depth, at, up, nullptr);
  for (const float c : at) EXPECT_EQ(c, 9.0f);
  EXPECT_EQ(up[1], 1.0f);  // the up axis is still given
}

TEST_F(BoundView, WithoutViewDataNothingIsReadThrough) {
  sl::test::Capture cap;
  float out[3] = {9, 9, 9};
  // The context's area is not a 3D view: (0, 0, 0).
  const auto nodeArea = addArea(arena, vp.screen, kSpaceNode);
  region_2d_to_vector_3d(makeContext(arena, {.window = vp.window, .area = nodeArea, .region = vp.region}).addr(), out);
  for (const float c : out) EXPECT_EQ(c, 0.0f);
  // No region bound: the location and origin exports report and write nothing.
  float at[3] = {9, 9, 9};
  std::int32_t mouse[2] = {7, 7};
  region_2d_to_location_3d(vp.context.addr(), out, at, nullptr, mouse);
  Δ鼠镜位(vp.context.addr(), nullptr, at, nullptr, 0);
  EXPECT_EQ(at[0], 9.0f);
  EXPECT_EQ(mouse[0], 7);
  EXPECT_NE(cap.takeConsole().find(" 》》region_2d_to_location_3d ,★ regionG 二二 Ψ0\n"), std::string::npos);
  // Bound, but the window has no event and no mouse is given.
  SetMain(vp.context.addr());
  Δ鼠镜位(vp.context.addr(), nullptr, at, nullptr, 0);
  EXPECT_EQ(at[0], 9.0f);
  EXPECT_EQ(cap.takeConsole(), " 》》Δ鼠镜位 ,★ eventstate 二二 Ψ0\n");
  // An event whose record this build does not lay out reads as none.
  if (!eventMouseRead()) {
    mouseAt(5, 5);
    Δ鼠镜位(vp.context.addr(), nullptr, at, nullptr, 0);
    EXPECT_EQ(at[0], 9.0f);
    EXPECT_EQ(cap.takeConsole(), " 》》Δ鼠镜位 ,★ eventstate 二二 Ψ0\n");
  }
}

TEST_F(BoundView, ASingularViewGivesNoRay) {
  if (!eventMouseRead()) GTEST_SKIP() << kNoEventMouse;
  SetMain(vp.context.addr());  // zeroed matrices
  setRegionRect(vp.region, 0, 0, 200, 100);
  mouseAt(10, 10);
  float out[3] = {9, 9, 9};
  region_2d_to_vector_3d(vp.context.addr(), out);
  for (const float c : out) EXPECT_EQ(c, 0.0f);
  float origin[3] = {9, 9, 9};
  Δ鼠镜位(vp.context.addr(), nullptr, origin, nullptr, 0);
  EXPECT_EQ(origin[0], 9.0f);
}

// The orthographic direction is −(column 2 of the view inverse) under every
// mouse position, and needs nothing of the projection: a singular one keeps
// it. The origin and location, which do need it, still give nothing.
TEST_F(BoundView, OrthographicDirectionNeedsOnlyTheViewMatrix) {
  if (!eventMouseRead()) GTEST_SKIP() << kNoEventMouse;
  struct Case {
    const char* name;
    CameraFrame cam;
  };
  const Case cases[] = {{"top", {{1, 2, 0}, {1, 2, -1}, {0, 1, 0}}},
                        {"general", {{4, -6, 3}, {0.5, 0.2, 0.1}, {0, 0, 1}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orthographic(c.cam, 4, 2, -10, 10, 200, 100);
    setPersmat(vp.view, Mat4{});
    const D3 forward = c.cam.back * -1.0;
    for (const auto& [mx, my] : {std::pair{0, 0}, std::pair{150, 75}, std::pair{199, 99}}) {
      mouseAt(mx, my);
      float out[3] = {9, 9, 9};
      region_2d_to_vector_3d(vp.context.addr(), out);
      expectNear(out, forward, kTol, "direction");
    }
    float origin[3] = {9, 9, 9}, at[3] = {9, 9, 9};
    const float depth[3] = {0, 0, 0};
    Δ鼠镜位(vp.context.addr(), nullptr, origin, nullptr, 0);
    region_2d_to_location_3d(vp.context.addr(), depth, at, nullptr, nullptr);
    EXPECT_EQ(origin[0], 9.0f);
    EXPECT_EQ(at[0], 9.0f);
  }
}

}  // namespace
}  // namespace sl::view::test
