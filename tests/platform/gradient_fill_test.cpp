// The gradient rectangle fill: on Windows a rectangle of a memory device
// context (a DIB section) filled through GDI+, started as the host process
// starts it, and its pixels read back; elsewhere the GDI+ status for no
// implementation, with nothing painted.
#include <gtest/gtest.h>

#include <cstdint>

#include "exports/exports.h"
#include "platform/gradient_fill.h"
#include "tests/support/capture.h"
#include "tests/support/memory_canvas.h"

#if defined(_WIN32)
#include <windows.h>

#include <gdiplus.h>
#endif

namespace sl::test {
namespace {

// Colours go in as 0xAARRGGBB. The top byte FF makes them opaque, so nothing of the canvas shows
// through and the pixels read back can be compared directly.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

TEST(GradientFill, NullArgumentsAreReportedAsInvalidParameters) {
  Capture cap;
  const std::uint64_t dc = 0;
  const std::int32_t rect[4] = {0, 0, 4, 4};
  const std::int32_t count = 0;
  // Each call leaves out one required pointer: the one to the device context handle, the rectangle
  // or the count. Each must return the status and also raise one message box, hence three at the
  // end.
  EXPECT_EQ(囗凷(nullptr, rect, nullptr, nullptr, &count), platform::kGdiplusInvalidParameter);
  EXPECT_EQ(囗凷(&dc, nullptr, nullptr, nullptr, &count), platform::kGdiplusInvalidParameter);
  EXPECT_EQ(囗凷(&dc, rect, nullptr, nullptr, nullptr), platform::kGdiplusInvalidParameter);
  EXPECT_EQ(cap.boxes().size(), 3u);
}

#if defined(_WIN32)

// A colour that no gradient of the tests paints, as 0x00RRGGBB.
constexpr std::uint32_t kUnpainted = 0x00123456;

// The channels are returned as signed int so that the tests can compare them with plain numbers
// and tolerances.
int red(std::uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }
int green(std::uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
int blue(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

// GDI+ is started once for the whole suite and must be running before any fill, while each test
// gets a new canvas in a known colour.
class GradientFillOnADeviceContext : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The default input leaves the GDI+ background thread on, which is what permits the null
    // output argument in the startup call.
    const Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
  }
  static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(token_); }

  // Fills the rectangle (2, 4, 12, 32) of a 16 x 40 canvas.
  std::int32_t fill(const std::uint32_t* colours, const float* positions, std::int32_t count) {
    const std::uint64_t dc = canvas.handle();
    return 囗凷(&dc, rect, colours, positions, &count);
  }

  // The pixels around the rectangle stay as they were.
  void expectOnlyTheRectanglePainted() const {
    // The probes lie one pixel outside each edge. The rectangle covers x 2 to 13 and y 4 to 35, so
    // they sit at x 1 and 14 and at y 3 and 36.
    for (const auto& [x, y] : {std::pair{1, 10}, std::pair{14, 10}, std::pair{5, 3}, std::pair{5, 36}}) {
      EXPECT_EQ(canvas.rgb(x, y), kUnpainted) << x << ", " << y;
    }
  }

  static inline ULONG_PTR token_ = 0;
  // Left, top, width and height, not two corners: the last row is 4 + 32 - 1 = 35, which is
  // kBottom.
  const std::int32_t rect[4] = {2, 4, 12, 32};
  static constexpr int kTop = 4;
  static constexpr int kBottom = 35;
  // This colour must stay equal to kUnpainted, or the check around the rectangle fails on
  // untouched pixels.
  MemoryCanvas canvas{16, 40, RGB(0x12, 0x34, 0x56)};
};

TEST_F(GradientFillOnADeviceContext, PresetBlendFromRedAtTheTopToBlueAtTheBottom) {
  ASSERT_TRUE(canvas.ready());
  const std::uint32_t colours[2] = {kRed, kBlue};
  const float positions[2] = {0.0f, 1.0f};
  EXPECT_EQ(fill(colours, positions, 2), platform::kGdiplusOk);

  const std::uint32_t top = canvas.rgb(7, kTop);
  // Row (4 + 35) / 2 = 19 is 15 rows into 32, so red should be near 255 * 17 / 32, about 135. The
  // tolerance of 40 leaves room for rounding in the blend.
  const std::uint32_t middle = canvas.rgb(7, (kTop + kBottom) / 2);
  const std::uint32_t bottom = canvas.rgb(7, kBottom);
  EXPECT_GT(red(top), 230) << std::hex << top;
  EXPECT_LT(blue(top), 25) << std::hex << top;
  EXPECT_GT(blue(bottom), 230) << std::hex << bottom;
  EXPECT_LT(red(bottom), 25) << std::hex << bottom;
  EXPECT_NEAR(red(middle), 128, 40) << std::hex << middle;
  EXPECT_NEAR(blue(middle), 128, 40) << std::hex << middle;
  // Red falls and blue rises down a column; every row is one colour.
  for (int y = kTop + 1; y <= kBottom; ++y) {
    // Neighbouring rows may be equal, so only a step the wrong way fails. The loop starts one row
    // below the top because the row above the rectangle is unpainted.
    EXPECT_LE(red(canvas.rgb(7, y)), red(canvas.rgb(7, y - 1))) << y;
    EXPECT_GE(blue(canvas.rgb(7, y)), blue(canvas.rgb(7, y - 1))) << y;
    EXPECT_EQ(canvas.rgb(2, y), canvas.rgb(13, y)) << y;
  }
  expectOnlyTheRectanglePainted();
}

// The red and blue arrays are passed on purpose: with a count of 0 they must have no effect. Green
// tells the two gradients apart, as it starts high and falls to nothing while red stays high down
// to the last row.
TEST_F(GradientFillOnADeviceContext, CountZeroKeepsTheYellowToRedGradient) {
  ASSERT_TRUE(canvas.ready());
  const std::uint32_t colours[2] = {kRed, kBlue};
  const float positions[2] = {0.0f, 1.0f};
  EXPECT_EQ(fill(colours, positions, 0), platform::kGdiplusOk);

  const std::uint32_t top = canvas.rgb(7, kTop);
  const std::uint32_t bottom = canvas.rgb(7, kBottom);
  EXPECT_GT(red(top), 230) << std::hex << top;
  EXPECT_GT(green(top), 230) << std::hex << top;
  EXPECT_LT(blue(top), 25) << std::hex << top;
  EXPECT_GT(red(bottom), 230) << std::hex << bottom;
  EXPECT_LT(green(bottom), 25) << std::hex << bottom;
  for (int y = kTop + 1; y <= kBottom; ++y) EXPECT_LE(green(canvas.rgb(7, y)), green(canvas.rgb(7, y - 1))) << y;
  expectOnlyTheRectanglePainted();
}

#else

// The arguments are all non-null, so this reaches the platform answer and not the null check.
// Unlike that check, it returns its status without a message box or console output.
TEST(GradientFill, WithoutADeviceContextNothingIsImplemented) {
  Capture cap;
  const std::uint64_t dc = 0x1000;
  const std::int32_t rect[4] = {0, 0, 4, 4};
  const std::uint32_t colours[2] = {kRed, kBlue};
  const float positions[2] = {0.0f, 1.0f};
  const std::int32_t count = 2;
  EXPECT_EQ(囗凷(&dc, rect, colours, positions, &count), platform::kGdiplusNotImplemented);
  EXPECT_TRUE(cap.boxes().empty());
  EXPECT_EQ(cap.console(), "");
}

#endif

}  // namespace
}  // namespace sl::test
