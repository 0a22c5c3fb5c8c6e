// The view helpers' routines against bpy_extras.view3d_utils in the running
// Blenders (tools/probe_host_routines.py), over stand-in views of a 640 x 427
// region: a perspective, an orthographic and a camera view. 3.4.1, 4.2.23,
// 4.5.18 and 5.0.1 gave the same values. view3d_utils works in double where
// it can and inverts by another elimination, hence the tolerances.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "math/region_projection.h"
#include "view/region_view.h"
#include "view/view_rays.h"

namespace sl::view {
namespace {

// Compares the ray, depth-location and pixel routines with recorded results, row by row. Each row
// names a view, which regionViewNamed turns into a RegionView of the recorded size. The ray and
// location tests pass that view and a mouse position through viewUnderMouse, whose inverses and
// device coordinates feed the routines being compared; the pixel test goes the other way, from a
// world point through the forward projection. Matrices, region size and results belong together:
// changing one of them means recording the rest again.
struct ProbedView {
  const char* name;
  // The outer index is the column, so the fourth group is the translation and a point maps to x *
  // m[0] + y * m[1] + z * m[2] + m[3]. With the matrix in kViews the eye (1, -6, 2) comes out as
  // zero, within rounding.
  float viewmat[4][4];
  float persmat[4][4];
  // Both flags are copied as they stand, not worked out from persmat, so they have to fit it: in a
  // perspective matrix w changes with the point, in the orthographic one here it is 1 for every
  // point.
  bool perspective;
  bool cameraView;
};

// All three views share one view matrix. The camera row also repeats the perspective row's persmat
// and differs only in cameraView, so its expected rays, locations and pixels are the perspective
// ones again.
const ProbedView kViews[] = {
    {"perspective", {{0.969636082649231f, 0.030497971922159195f, 0.24264323711395264f, -0.0f}, {0.21241338551044464f, 0.3866488039493561f, -0.8974313735961914f, 0.0f}, {-0.12118756026029587f, 0.9217225313186646f, 0.3684304356575012f, -0.0f}, {0.547219455242157f, 0.4459497928619385f, -6.3640923500061035f, 1.0f}}, {{1.5514177083969116f, 0.07319513708353043f, -0.24312852323055267f, -0.24264323711395264f}, {0.3398614227771759f, 0.9279571771621704f, 0.899226188659668f, 0.8974313735961914f}, {-0.19390009343624115f, 2.2121341228485107f, -0.369167298078537f, -0.3684304356575012f}, {0.875551164150238f, 1.070279598236084f, 6.1766204833984375f, 6.3640923500061035f}}, true, false},
    {"orthographic", {{0.969636082649231f, 0.030497971922159195f, 0.24264323711395264f, -0.0f}, {0.21241338551044464f, 0.3866488039493561f, -0.8974313735961914f, 0.0f}, {-0.12118756026029587f, 0.9217225313186646f, 0.3684304356575012f, -0.0f}, {0.547219455242157f, 0.4459497928619385f, -6.3640923500061035f, 1.0f}}, {{0.19392721354961395f, 0.009149392135441303f, -0.00048528649494983256f, 0.0f}, {0.04248267784714699f, 0.1159946471452713f, 0.0017948627937585115f, 0.0f}, {-0.024237511679530144f, 0.27651676535606384f, -0.0007368609076365829f, 0.0f}, {0.10944389551877975f, 0.1337849497795105f, -0.987271785736084f, 1.0f}}, false, false},
    {"camera", {{0.969636082649231f, 0.030497971922159195f, 0.24264323711395264f, -0.0f}, {0.21241338551044464f, 0.3866488039493561f, -0.8974313735961914f, 0.0f}, {-0.12118756026029587f, 0.9217225313186646f, 0.3684304356575012f, -0.0f}, {0.547219455242157f, 0.4459497928619385f, -6.3640923500061035f, 1.0f}}, {{1.5514177083969116f, 0.07319513708353043f, -0.24312852323055267f, -0.24264323711395264f}, {0.3398614227771759f, 0.9279571771621704f, 0.899226188659668f, 0.8974313735961914f}, {-0.19390009343624115f, 2.2121341228485107f, -0.369167298078537f, -0.3684304356575012f}, {0.875551164150238f, 1.070279598236084f, 6.1766204833984375f, 6.3640923500061035f}}, true, true},
};

struct ProbedRay {
  const char* view;
  // In region pixels, and allowed to lie outside the region.
  int mouse[2];
  // The origin is the one without a clamp. clampedOrigin belongs to the clamp of 5 that the ray
  // test passes, so the two must be changed together.
  float3 direction, origin, clampedOrigin;
};

// A perspective ray starts at the eye (1, -6, 2) for every mouse position, with or without the
// clamp. An orthographic one has the same direction everywhere and a moving origin, and its
// clamped origin lies 5 units back against that direction: in x, -120.322 - 5 * -0.24264 =
// -119.109. The position (1000, -50) is outside the region, at device x 2 * 1000 / 640 - 1 =
// 2.125, and still has a ray.
const ProbedRay kRays[] = {
    {"perspective", {320, 213}, {-0.242671936750412f, 0.8970549702644348f, -0.3693273365497589f}, {0.9999998807907104f, -6.0f, 2.0f}, {0.9999998807907104f, -6.0f, 2.0f}},
    {"perspective", {0, 0}, {-0.688715398311615f, 0.4825899302959442f, -0.5410898327827454f}, {0.9999998807907104f, -6.0f, 2.0f}, {0.9999998807907104f, -6.0f, 2.0f}},
    {"perspective", {639, 426}, {0.29952821135520935f, 0.9528084993362427f, -0.04938351735472679f}, {0.9999998807907104f, -6.0f, 2.0f}, {0.9999998807907104f, -6.0f, 2.0f}},
    {"perspective", {17, 400}, {-0.6614071130752563f, 0.7493509650230408f, 0.03184042125940323f}, {0.9999998807907104f, -6.0f, 2.0f}, {0.9999998807907104f, -6.0f, 2.0f}},
    {"perspective", {1000, -50}, {0.5915734767913818f, 0.5635586977005005f, -0.5765783190727234f}, {0.9999998807907104f, -6.0f, 2.0f}, {0.9999998807907104f, -6.0f, 2.0f}},
    {"orthographic", {320, 213}, {-0.24264325201511383f, 0.8974314332008362f, -0.3684304654598236f}, {-120.32186889648438f, 442.71270751953125f, -182.22244262695312f}, {-119.10865020751953f, 438.2255554199219f, -180.3802947998047f}},
    {"orthographic", {0, 0}, {-0.24264325201511383f, 0.8974314332008362f, -0.3684304654598236f}, {-125.27146911621094f, 440.3648376464844f, -184.6817169189453f}, {-124.0582504272461f, 435.877685546875f, -182.83956909179688f}},
    {"orthographic", {639, 426}, {-0.24264325201511383f, 0.8974314332008362f, -0.3684304654598236f}, {-115.38742065429688f, 445.0572814941406f, -179.76126098632812f}, {-114.17420196533203f, 440.57012939453125f, -177.9191131591797f}},
    {"orthographic", {17, 400}, {-0.24264325201511383f, 0.8974314332008362f, -0.3684304654598236f}, {-124.82344818115234f, 442.8359375f, -178.95762634277344f}, {-123.6102294921875f, 438.3487854003906f, -177.115478515625f}},
    {"orthographic", {1000, -50}, {-0.24264325201511383f, 0.8974314332008362f, -0.3684304654598236f}, {-110.14471435546875f, 443.3819580078125f, -187.2947998046875f}, {-108.9314956665039f, 438.8948059082031f, -185.45265197753906f}},
    {"camera", {320, 213}, {-0.242671936750412f, 0.8970549702644348f, -0.3693273365497589f}, {0.9999998807907104f, -6.0f, 2.0f}, {0.9999998807907104f, -6.0f, 2.0f}},
    {"camera", {0, 0}, {-0.688715398311615f, 0.4825899302959442f, -0.5410898327827454f}, {0.9999998807907104f, -6.0f, 2.0f}, {0.9999998807907104f, -6.0f, 2.0f}},
    {"camera", {639, 426}, {0.29952821135520935f, 0.9528084993362427f, -0.04938351735472679f}, {0.9999998807907104f, -6.0f, 2.0f}, {0.9999998807907104f, -6.0f, 2.0f}},
    {"camera", {17, 400}, {-0.6614071130752563f, 0.7493509650230408f, 0.03184042125940323f}, {0.9999998807907104f, -6.0f, 2.0f}, {0.9999998807907104f, -6.0f, 2.0f}},
    {"camera", {1000, -50}, {0.5915734767913818f, 0.5635586977005005f, -0.5765783190727234f}, {0.9999998807907104f, -6.0f, 2.0f}, {0.9999998807907104f, -6.0f, 2.0f}},
};

struct ProbedLocation {
  const char* view;
  int mouse[2];
  // The depth point only fixes a plane that faces the view; the location is where the line under
  // the mouse meets that plane, so the two differ unless the point is itself under the mouse.
  float3 depthPoint, location;
};

// The depth points include two special ones for the perspective views. (1, -6, 2) is the eye, so
// the location is the eye under every mouse position. (5, -20, 8) is behind it, so the line is
// followed backwards: from the corner (0, 0) the x is 1 - 19.69 * -0.6887 = 14.56. A routine that
// refused negative distances would fail these rows.
const ProbedLocation kLocations[] = {
    {"perspective", {320, 213}, {0.0f, 0.0f, 0.0f}, {-0.5443875789642334f, -0.29105567932128906f, -0.3504340648651123f}},
    {"perspective", {320, 213}, {1.0f, 2.0f, -3.0f}, {-1.1892911195755005f, 2.0928783416748047f, -1.331925630569458f}},
    {"perspective", {320, 213}, {1.0f, -6.0f, 2.0f}, {0.9999998807907104f, -6.0f, 2.0f}},
    {"perspective", {320, 213}, {5.0f, -20.0f, 8.0f}, {4.820919036865234f, -20.124313354492188f, 7.815133094787598f}},
    {"perspective", {0, 0}, {0.0f, 0.0f, 0.0f}, {-4.481844425201416f, -2.1588170528411865f, -2.3068151473999023f}},
    {"perspective", {0, 0}, {1.0f, 2.0f, -3.0f}, {-6.770946502685547f, -0.5548205375671387f, -4.105249881744385f}},
    {"perspective", {0, 0}, {1.0f, -6.0f, 2.0f}, {0.9999998807907104f, -6.0f, 2.0f}},
    {"perspective", {0, 0}, {5.0f, -20.0f, 8.0f}, {14.562454223632812f, -15.50334644317627f, 12.655351638793945f}},
    {"perspective", {639, 426}, {0.0f, 0.0f, 0.0f}, {3.381007671356201f, 1.5740580558776855f, 1.6074408292770386f}},
    {"perspective", {639, 426}, {1.0f, 2.0f, -3.0f}, {4.375266075134277f, 4.736824035644531f, 1.443516492843628f}},
    {"perspective", {639, 426}, {1.0f, -6.0f, 2.0f}, {0.9999998807907104f, -6.0f, 2.0f}},
    {"perspective", {639, 426}, {5.0f, -20.0f, 8.0f}, {-4.890774250030518f, -24.738731384277344f, 2.9712178707122803f}},
    {"orthographic", {320, 213}, {0.0f, 0.0f, 0.0f}, {-0.5444482564926147f, -0.291689395904541f, -0.35193586349487305f}},
    {"orthographic", {320, 213}, {1.0f, 2.0f, -3.0f}, {-1.1892755031585693f, 2.093245506286621f, -1.3310441970825195f}},
    {"orthographic", {320, 213}, {1.0f, -6.0f, 2.0f}, {0.9997559189796448f, -6.003026008605957f, 1.9927899837493896f}},
    {"orthographic", {320, 213}, {5.0f, -20.0f, 8.0f}, {4.820221900939941f, -20.13326072692871f, 7.793801307678223f}},
    {"orthographic", {0, 0}, {0.0f, 0.0f, 0.0f}, {-5.49404764175415f, -2.6395649909973145f, -2.8112077713012695f}},
    {"orthographic", {0, 0}, {1.0f, 2.0f, -3.0f}, {-6.1388750076293945f, -0.25463199615478516f, -3.790315866470337f}},
    {"orthographic", {0, 0}, {1.0f, -6.0f, 2.0f}, {-3.949842691421509f, -8.350902557373047f, -0.46648165583610535f}},
    {"orthographic", {0, 0}, {5.0f, -20.0f, 8.0f}, {-0.12937498092651367f, -22.481136322021484f, 5.334529399871826f}},
    {"orthographic", {639, 426}, {0.0f, 0.0f, 0.0f}, {4.39000129699707f, 2.0528764724731445f, 2.109248161315918f}},
    {"orthographic", {639, 426}, {1.0f, 2.0f, -3.0f}, {3.745173692703247f, 4.437811851501465f, 1.1301393508911133f}},
    {"orthographic", {639, 426}, {1.0f, -6.0f, 2.0f}, {5.934206008911133f, -3.6584596633911133f, 4.453974723815918f}},
    {"orthographic", {639, 426}, {5.0f, -20.0f, 8.0f}, {9.75467300415039f, -17.788692474365234f, 10.254987716674805f}},
    {"camera", {320, 213}, {0.0f, 0.0f, 0.0f}, {-0.5443875789642334f, -0.29105567932128906f, -0.3504340648651123f}},
    {"camera", {320, 213}, {1.0f, 2.0f, -3.0f}, {-1.1892911195755005f, 2.0928783416748047f, -1.331925630569458f}},
    {"camera", {320, 213}, {1.0f, -6.0f, 2.0f}, {0.9999998807907104f, -6.0f, 2.0f}},
    {"camera", {320, 213}, {5.0f, -20.0f, 8.0f}, {4.820919036865234f, -20.124313354492188f, 7.815133094787598f}},
    {"camera", {0, 0}, {0.0f, 0.0f, 0.0f}, {-4.481844425201416f, -2.1588170528411865f, -2.3068151473999023f}},
    {"camera", {0, 0}, {1.0f, 2.0f, -3.0f}, {-6.770946502685547f, -0.5548205375671387f, -4.105249881744385f}},
    {"camera", {0, 0}, {1.0f, -6.0f, 2.0f}, {0.9999998807907104f, -6.0f, 2.0f}},
    {"camera", {0, 0}, {5.0f, -20.0f, 8.0f}, {14.562454223632812f, -15.50334644317627f, 12.655351638793945f}},
    {"camera", {639, 426}, {0.0f, 0.0f, 0.0f}, {3.381007671356201f, 1.5740580558776855f, 1.6074408292770386f}},
    {"camera", {639, 426}, {1.0f, 2.0f, -3.0f}, {4.375266075134277f, 4.736824035644531f, 1.443516492843628f}},
    {"camera", {639, 426}, {1.0f, -6.0f, 2.0f}, {0.9999998807907104f, -6.0f, 2.0f}},
    {"camera", {639, 426}, {5.0f, -20.0f, 8.0f}, {-4.890774250030518f, -24.738731384277344f, 2.9712178707122803f}},
};

struct ProbedPixel {
  const char* view;
  float3 point;
  // Empty where view3d_utils gave no pixel, which is different from a pixel outside the region.
  std::optional<float2> pixel;
};

// For the origin in the perspective view, clip x is 0.87555 and w is 6.36409, so the pixel x is
// 320 * (1 + 0.87555 / 6.36409) = 364.02. The empty rows are the eye, where w is 0 up to rounding,
// and the point behind it, where w is about -15.7. The orthographic view has w = 1 for the same
// points and gives both a pixel.
const ProbedPixel kPixels[] = {
    {"perspective", {0.0f, 0.0f, 0.0f}, float2{364.0245666503906f, 249.40530395507812f}},
    {"perspective", {1.0f, 2.0f, -3.0f}, float2{450.82879638671875f, 127.42857360839844f}},
    {"perspective", {1.0f, -6.0f, 2.0f}, std::nullopt},
    {"perspective", {5.0f, -20.0f, 8.0f}, std::nullopt},
    {"orthographic", {0.0f, 0.0f, 0.0f}, float2{355.02203369140625f, 242.06307983398438f}},
    {"orthographic", {1.0f, 2.0f, -3.0f}, float2{467.5356750488281f, 116.43721771240234f}},
    {"orthographic", {1.0f, -6.0f, 2.0f}, float2{320.0f, 213.49998474121094f}},
    {"orthographic", {5.0f, -20.0f, 8.0f}, float2{331.3684387207031f, 228.8235626220703f}},
    {"camera", {0.0f, 0.0f, 0.0f}, float2{364.0245666503906f, 249.40530395507812f}},
    {"camera", {1.0f, 2.0f, -3.0f}, float2{450.82879638671875f, 127.42857360839844f}},
    {"camera", {1.0f, -6.0f, 2.0f}, std::nullopt},
    {"camera", {5.0f, -20.0f, 8.0f}, std::nullopt},
};

// The size the results were recorded at. The odd height puts the middle at 213.5, between two
// mouse pixels, so the rays at (320, 213) have device y 426 / 427 - 1 = -0.0023 and lean slightly
// off the view axis.
constexpr int kWidth = 640;
constexpr int kHeight = 427;

RegionView regionViewNamed(std::string_view name) {
  for (const ProbedView& v : kViews) {
    if (name != v.name) continue;
    RegionView out{};
    // The byte count is that of the table's array, so the target must hold 4 x 4 floats in the
    // same column order.
    std::memcpy(out.viewmat.m, v.viewmat, sizeof v.viewmat);
    std::memcpy(out.persmat.m, v.persmat, sizeof v.persmat);
    out.perspective = v.perspective;
    out.cameraView = v.cameraView;
    out.width = kWidth;
    out.height = kHeight;
    return out;
  }
  // FAIL cannot be used in a function that returns a value. This records the failure and lets the
  // caller go on with a zeroed view.
  ADD_FAILURE() << "no view " << name;
  return {};
}

// The tolerance is absolute for values up to 1 and relative to the largest component above that.
// An origin with y = 442.7 and tol 2e-6 may be off by about 0.0009, while a unit direction gets
// tol itself. One scale serves all three components, since the error of a large one can spread
// into the small ones through the matrix products.
void expectNear(const float3& got, const float3& probed, float tol, const char* what) {
  const float scale = std::fmax(1.0f, std::fmax(std::fabs(probed.x), std::fmax(std::fabs(probed.y), std::fabs(probed.z))));
  EXPECT_NEAR(got.x, probed.x, tol * scale) << what;
  EXPECT_NEAR(got.y, probed.y, tol * scale) << what;
  EXPECT_NEAR(got.z, probed.z, tol * scale) << what;
}

TEST(HostViewUtilities, RaysUnderTheMouse) {
  for (const ProbedRay& c : kRays) {
    // Names the row in a failure message, as the checks themselves print only the values.
    SCOPED_TRACE(testing::Message() << c.view << " " << c.mouse[0] << "," << c.mouse[1]);
    const RegionView view = regionViewNamed(c.view);
    const auto under = viewUnderMouse(view, {c.mouse[0], c.mouse[1]});
    // Must stop the test here, because the lines below dereference the optional. It returns from
    // the whole test, so later rows are not run.
    ASSERT_TRUE(under.has_value());
    expectNear(rayDirection(under->inverses, under->device), c.direction, 6e-6f, "direction");
    expectNear(rayOrigin(under->inverses, under->device), c.origin, 2e-6f, "origin");
    // The 5 is the clamp behind clampedOrigin in kRays. Only the orthographic rows can show its
    // effect, as the other rows expect the same origin twice.
    expectNear(clampedRayOrigin(under->inverses, under->device, 5.0f), c.clampedOrigin, 2e-6f, "clamped origin");
  }
}

TEST(HostViewUtilities, LocationsAtTheDepthOfAPoint) {
  for (const ProbedLocation& c : kLocations) {
    SCOPED_TRACE(testing::Message() << c.view << " " << c.mouse[0] << "," << c.mouse[1]);
    const auto under = viewUnderMouse(regionViewNamed(c.view), {c.mouse[0], c.mouse[1]});
    ASSERT_TRUE(under.has_value());
    const auto at = locationAtDepth(under->inverses, under->device, c.depthPoint);
    // A location is optional as well: a ray that runs along the depth plane never meets it at a
    // single point.
    ASSERT_TRUE(at.has_value());
    // view3d_utils starts the orthographic ray at the far end of the view
    // volume, hundreds of units away, and loses some of the foot's digits
    // there; the library starts it at the region's plane.
    const bool orthographic = std::string_view(c.view) == "orthographic";
    // Both figures are scaled again in expectNear. The orthographic row with -17.79 as its largest
    // component may differ by about 0.07, the perspective one with -24.74 by about 0.0005.
    expectNear(*at, c.location, orthographic ? 4e-3f : 2e-5f, "location");
  }
}

// view3d_utils gives no pixel for a point behind the view (w <= 0); the
// library's projection has no such test and leaves that to its callers.
TEST(HostViewUtilities, PixelsOfPointsInFrontOfTheView) {
  for (const ProbedPixel& c : kPixels) {
    // Skipped and not expected to fail: dividing by a w of zero or below gives numbers that mean
    // no pixel, and there is no recorded value to hold them to.
    if (!c.pixel) continue;
    SCOPED_TRACE(c.view);
    const RegionView view = regionViewNamed(c.view);
    // Uses persmat as it is, without the inverses the other two tests go through, so a failure
    // here alone points at the forward projection or the scaling to pixels.
    const float2 got = projectToRegion(regionProjection(view.persmat, view.width, view.height), c.point);
    // An absolute tolerance in pixels. Near 450 neighbouring floats are about 3e-5 apart, so this
    // allows roughly three steps of rounding.
    EXPECT_NEAR(got.x, c.pixel->x, 1e-4f);
    EXPECT_NEAR(got.y, c.pixel->y, 1e-4f);
  }
}

}  // namespace
}  // namespace sl::view
