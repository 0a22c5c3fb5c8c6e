// Pictures through GDI+: PNG and JPEG files made here, loaded, blitted into a
// window, used as an item's brush; text drawn into a device context. What
// was drawn is read back pixel by pixel.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "exports/exports.h"
#include "tests/desktop/picture_files.h"
#include "tests/desktop/scratch_folder.h"
#include "tests/support/capture.h"

namespace sl {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// 8 x 6: red left half, blue right half.
COLORREF halves(int x, int) { return x < 4 ? kRed : kBlue; }

// Compares channel by channel. The byte values are widened to int before the subtraction, so a
// negative difference reaches abs intact.
bool closeTo(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Gives each test its own folder with a fresh halves.png, so a test may delete the file without
// affecting the others.
class Pictures : public testing::Test {
 protected:
  void SetUp() override {
    // A failure here is fatal, and the test body is then not run.
    ASSERT_TRUE(test::writePicture(scratch.path() / "halves.png", test::PictureFormat::png, 8, 6, halves));
    // text() ends with a separator, so a file name can be appended directly.
    png = scratch.text() + "halves.png";
  }
  test::ScratchFolder scratch{"pictures"};
  std::string png;
};

TEST_F(Pictures, PngAndJpegLoadAsBitmaps) {
  ASSERT_TRUE(test::writePicture(scratch.path() / "sky.jpg", test::PictureFormat::jpeg, 16, 16,
                                 [](int, int) { return RGB(40, 120, 220); }));
  test::Capture cap;
  const auto bitmap = static_cast<HBITMAP>(hbmp图(png.c_str()));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  // GetObjectA returns the number of bytes it stored, so a full BITMAP confirms that the handle is
  // a bitmap.
  ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 8);
  EXPECT_EQ(info.bmHeight, 6);
  EXPECT_EQ(test::bitmapPixel(bitmap, 1, 1), kRed);
  EXPECT_EQ(test::bitmapPixel(bitmap, 6, 4), kBlue);
  // The returned bitmap belongs to the caller, which deletes it.
  DeleteObject(bitmap);
  const auto jpeg = static_cast<HBITMAP>(hbmp图((scratch.text() + "sky.jpg").c_str()));
  ASSERT_NE(jpeg, nullptr);
  // JPEG is lossy, so each channel may be off by up to 6; the PNG pixels above must match exactly.
  EXPECT_TRUE(closeTo(test::bitmapPixel(jpeg, 8, 8), RGB(40, 120, 220), 6));
  DeleteObject(jpeg);
  EXPECT_EQ(cap.console(), "");
  EXPECT_TRUE(cap.boxes().empty());
}

TEST_F(Pictures, PathsAreAnsiText) {
  // The file is created under its wide name and then loaded through the bytes of the same two
  // characters, so a bitmap comes back only if the export converts those bytes to the same name.
  ASSERT_TRUE(test::writePicture(scratch.path() / L"\u56FE\u7247.png", test::PictureFormat::png, 8, 6, halves));
  const auto bitmap = static_cast<HBITMAP>(hbmp图((scratch.text() + "图片.png").c_str()));  // code page 936
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(test::bitmapPixel(bitmap, 0, 0), kRed);
  DeleteObject(bitmap);
}

TEST_F(Pictures, MissingOrOverlongPathsGiveNoBitmap) {
  test::Capture cap;
  EXPECT_EQ(hbmp图((scratch.text() + "missing.png").c_str()), nullptr);
  // Pads the path to 511 characters, which with the terminator fills 512. It passes the length
  // check and then fails quietly because no such file exists.
  EXPECT_EQ(hbmp图((scratch.text() + std::string(511 - scratch.text().size(), 'a')).c_str()), nullptr);
  EXPECT_TRUE(cap.boxes().empty());  // 511 characters still fit
  // One character more breaks the length condition, which is reported in a box, as the null path
  // is.
  EXPECT_EQ(hbmp图(std::string(512, 'a').c_str()), nullptr);
  EXPECT_EQ(hbmp图(nullptr), nullptr);
  ASSERT_EQ(cap.boxes().size(), 2u);
  EXPECT_NE(cap.boxes()[0].body.find("wcslen(path) ＜ 512"), std::string::npos);
  EXPECT_NE(cap.boxes()[1].body.find("path 二二 Ψ0"), std::string::npos);
  EXPECT_EQ(cap.console(), "");
}

// A visible window of the test's own, white inside.
class TestWindow {
 public:
  // The popup style has no border or caption, so client coordinates start at the window's corner.
  // Creation can fail and leave a null handle, which the tests check before drawing.
  TestWindow() {
    WNDCLASSA c{};
    c.lpfnWndProc = DefWindowProcA;
    c.hInstance = GetModuleHandleA(nullptr);
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    c.lpszClassName = "PicturesTestWindow";
    RegisterClassA(&c);
    window = CreateWindowExA(0, c.lpszClassName, "pictures", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48, nullptr, nullptr,
                             c.hInstance, nullptr);
    // Has the pending paint handled now, so the white background is there before a test draws over
    // it.
    UpdateWindow(window);
  }
  // The window is destroyed first because its class cannot be unregistered while it exists.
  ~TestWindow() {
    DestroyWindow(window);
    UnregisterClassA("PicturesTestWindow", GetModuleHandleA(nullptr));
  }
  // A copy would destroy the same window a second time.
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND window;
};

TEST_F(Pictures, DrawnIntoAWindowAtItsPlace) {
  TestWindow target;
  ASSERT_NE(target.window, nullptr) << "no window: the Windows tests need an X display";
  test::Capture cap;
  const char* path = png.c_str();
  std::int32_t x = 10, y = 20;
  BITMAP info{};
  void* bitmap = nullptr;
  void* windowDc = nullptr;
  void* memoryDc = nullptr;
  void* window = target.window;
  绘1图(&path, &x, &y, &info, &bitmap, &windowDc, &memoryDc, &window);
  ASSERT_NE(windowDc, nullptr);
  EXPECT_NE(bitmap, nullptr);
  EXPECT_NE(memoryDc, nullptr);
  EXPECT_EQ(info.bmWidth, 8);
  EXPECT_EQ(info.bmHeight, 6);
  const HDC dc = static_cast<HDC>(windowDc);
  // The 8 x 6 picture placed at (10, 20) covers x 10 to 17 and y 20 to 25. Its colour changes at
  // 10 + 4 = 14, and x 18 and y 26 are the first white pixels beyond it.
  EXPECT_EQ(GetPixel(dc, 10, 20), kRed);
  EXPECT_EQ(GetPixel(dc, 13, 25), kRed);
  EXPECT_EQ(GetPixel(dc, 14, 20), kBlue);
  EXPECT_EQ(GetPixel(dc, 17, 25), kBlue);
  EXPECT_EQ(GetPixel(dc, 18, 20), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 10, 26), RGB(255, 255, 255));
  // The export leaves the window's context open for its caller, so the pixels can be read through
  // it and it is released here.
  ReleaseDC(target.window, dc);
  const std::string line = cap.takeConsole();
  // The bitmap value and the line number vary, so only the fixed parts around them are compared.
  EXPECT_TRUE(line.starts_with("\"\"◆ 〔(int)hbmp位图__ =")) << line;
  EXPECT_TRUE(line.ends_with("-------文件:pictures.cpp\n")) << line;
  EXPECT_NE(line.find("〕 ----------------行:"), std::string::npos) << line;

  const std::string missing = scratch.text() + "missing.png";
  path = missing.c_str();
  // Cleared because it still holds the released context; staying null then proves that the second
  // call took no new one.
  windowDc = nullptr;
  绘1图(&path, &x, &y, &info, &bitmap, &windowDc, &memoryDc, &window);
  EXPECT_EQ(bitmap, nullptr);
  EXPECT_EQ(windowDc, nullptr);  // stopped after the line
  EXPECT_TRUE(cap.takeConsole().starts_with("\"\"◆ 〔(int)hbmp位图__ =0〕"));
}

TEST_F(Pictures, ItemBrushIsLoadedOnceAndTiles) {
  test::MemoryCanvas canvas(24, 10, kGrey);
  DRAWITEMSTRUCT item{};
  // The canvas is larger than the item's rectangle, which leaves grey margins that show whether
  // the fill stays inside.
  item.hDC = canvas.dc();
  item.rcItem = {0, 0, 20, 6};
  void* drawItem = &item;
  void* cache = nullptr;
  void* brush = nullptr;
  test::Capture cap;
  EXPECT_TRUE(b图_囗(png.c_str(), &drawItem, &cache, &brush));
  EXPECT_NE(cache, nullptr);
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(canvas.pixel(0, 0), kRed);
  EXPECT_EQ(canvas.pixel(5, 3), kBlue);
  // Tiles repeat every 8 pixels, so x 9 is column 1 of the second tile, which is red. The
  // rectangle's right and bottom edges are exclusive: x 20 and y 6 stay grey.
  EXPECT_EQ(canvas.pixel(9, 5), kRed);  // the next tile
  EXPECT_EQ(canvas.pixel(20, 0), kGrey);
  EXPECT_EQ(canvas.pixel(0, 6), kGrey);

  // Loaded once: the file is gone, the cache still answers.
  std::filesystem::remove(scratch.path() / "halves.png");
  void* const cached = cache;
  void* const kept = brush;
  EXPECT_TRUE(b图_囗(png.c_str(), &drawItem, &cache, &brush));
  EXPECT_EQ(cache, cached);
  EXPECT_EQ(brush, kept);
  EXPECT_TRUE(cap.boxes().empty());
  // The brush has to be deleted before the next step clears the only pointers to it.
  DeleteObject(static_cast<HBRUSH>(brush));

  // With both slots empty the export must load again, and the file is gone: it returns false,
  // leaves both slots null and shows one box.
  cache = brush = nullptr;
  EXPECT_FALSE(b图_囗(png.c_str(), &drawItem, &cache, &brush));
  EXPECT_EQ(cache, nullptr);
  EXPECT_EQ(brush, nullptr);
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_EQ(cap.boxes()[0].title, "My Demo");
  EXPECT_EQ(cap.boxes()[0].body, "载入图像失败2");
}

TEST(TextDrawing, BackgroundModeOnlyWhenAboveZero) {
  struct Case {
    int mode;
    int modeAfter;
    bool backgroundPainted;
  };
  const Case cases[] = {{0, OPAQUE, true}, {TRANSPARENT, TRANSPARENT, false}, {OPAQUE, OPAQUE, true}};
  for (const Case& c : cases) {
    test::MemoryCanvas canvas(60, 24, RGB(0, 255, 0));
    // The context starts in the mode opposite to the requested one, so a change is visible. For
    // mode 0 it starts OPAQUE and must remain so.
    SetBkMode(canvas.dc(), c.mode == 0 ? OPAQUE : (c.mode == OPAQUE ? TRANSPARENT : OPAQUE));
    SetBkColor(canvas.dc(), RGB(255, 255, 255));
    void* dc = canvas.dc();
    void* window = nullptr;
    std::int32_t x = 2, y = 2, mode = c.mode;
    // 0x100 has a low byte of 0 and 0x1FF one of 0xFF, which gives RGB(0, 0, 255).
    const std::int32_t rgb[3] = {0x100, 0, 0x1FF};  // only the low bytes count: blue
    EXPECT_NE(画字("Hi", &x, &y, &window, &dc, rgb, &mode), 0);
    EXPECT_EQ(GetBkMode(canvas.dc()), c.modeAfter) << c.mode;
    EXPECT_EQ(GetTextColor(canvas.dc()), kBlue);
    // The ranges also accept blended edge pixels of smoothed text, so at least one clearly blue
    // pixel is enough.
    EXPECT_GT(canvas.count([](COLORREF p) { return GetBValue(p) > 150 && GetRValue(p) < 100 && GetGValue(p) < 100; }),
              0)
        << c.mode;
    // The canvas is green and the text blue, so pure white can come only from the background
    // painted behind the text.
    EXPECT_EQ(canvas.count([](COLORREF p) { return p == RGB(255, 255, 255); }) > 0, c.backgroundPainted) << c.mode;
  }
}

TEST(TextDrawing, TakesAndKeepsTheWindowsDeviceContext) {
  TestWindow target;
  ASSERT_NE(target.window, nullptr);
  // A null context makes the export fetch one from the window and store it here. It stays open
  // after the call, and the test releases it.
  void* dc = nullptr;
  void* window = target.window;
  std::int32_t x = 0, y = 0, mode = 0;
  const std::int32_t rgb[3] = {0, 0, 0};
  EXPECT_NE(画字("x", &x, &y, &window, &dc, rgb, &mode), 0);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(WindowFromDC(static_cast<HDC>(dc)), target.window);
  ReleaseDC(target.window, static_cast<HDC>(dc));
}

TEST(TextDrawing, NullArgumentsAreReported) {
  test::Capture cap;
  void* dc = nullptr;
  void* window = nullptr;
  std::int32_t x = 0, y = 0, mode = 0;
  const std::int32_t rgb[3] = {0, 0, 0};
  EXPECT_EQ(画字(nullptr, &x, &y, &window, &dc, rgb, &mode), 0);
  // Both handles are still null at this point, so there is nothing to draw on; either one alone
  // would do.
  EXPECT_EQ(画字("x", &x, &y, &window, &dc, rgb, &mode), 0);  // neither a context nor a window
  EXPECT_EQ(画字("x", &x, &y, &window, &dc, nullptr, &mode), 0);
  EXPECT_EQ(cap.boxes().size(), 3u);
}

}  // namespace
}  // namespace sl
#endif
