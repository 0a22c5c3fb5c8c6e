// Window classes and windows: the classes as the system keeps them, the
// caller's class record, the window texts and the drawn background.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>

#include "exports/exports.h"
#include "tests/support/capture.h"

namespace sl {
namespace {

// Registers classes and opens windows through the exports, then asks Windows what it really holds
// (class data, window text, position, pixels) and compares that with what was requested. Most
// window tests go through OpenedWindow, which passes its own members as the destinations and
// closes everything at the end of its scope, so a class name is free again for the next opening.
// The names in s窗口 and s类名 are shared by all openings, so they are checked before another window
// is opened.
void* procedure() { return reinterpret_cast<void*>(&DefWindowProcA); }

// The running program's own module. Classes registered with a null instance are looked up and
// removed under it too.
HINSTANCE module() { return GetModuleHandleA(nullptr); }

// The size must be set before the call. A failed lookup is recorded but does not stop the test,
// and the zeroed record is returned.
WNDCLASSEXA classOf(const char* name) {
  WNDCLASSEXA seen{};
  seen.cbSize = sizeof seen;
  EXPECT_TRUE(GetClassInfoExA(module(), name, &seen)) << name;
  return seen;
}

TEST(WindowClass, PlainClassHasTheCrossCursorAndTheBlackBrush) {
  struct Case {
    const char* given;
    const char* registered;
  };
  // A null name registers the class as MyWind; a given name is used unchanged.
  for (const Case& c : {Case{nullptr, "MyWind"}, Case{"PlainTestClass", "PlainTestClass"}}) {
    ASSERT_NE(注册窗口(procedure(), nullptr, c.given), 0) << c.registered;
    const WNDCLASSEXA seen = classOf(c.registered);
    EXPECT_EQ(seen.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(seen.hCursor, LoadCursorA(nullptr, IDC_CROSS));
    EXPECT_EQ(seen.hbrBackground, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(seen.hIcon, nullptr);
    EXPECT_EQ(seen.lpszMenuName, nullptr);
    EXPECT_EQ(seen.cbClsExtra, 0);
    // Removes the class so that the name can be registered again in the same process.
    EXPECT_TRUE(UnregisterClassA(c.registered, module()));
  }
}

TEST(WindowClass, ExtendedClassTakesTheStockBrushAndTheApplicationIcon) {
  test::Capture cap;
  ASSERT_NE(b注册窗口(procedure(), module(), "ExtendedTestClass", 0, 0, 0, GRAY_BRUSH), 0);
  const WNDCLASSEXA seen = classOf("ExtendedTestClass");
  EXPECT_EQ(seen.hbrBackground, GetStockObject(GRAY_BRUSH));
  EXPECT_EQ(seen.hIcon, LoadIconA(nullptr, IDI_APPLICATION));
  EXPECT_EQ(seen.hCursor, LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(b注册窗口(procedure(), module(), "ExtendedTestClass", 0, 0, 0, GRAY_BRUSH), 0);  // already there
  EXPECT_TRUE(UnregisterClassA("ExtendedTestClass", module()));
  EXPECT_EQ(b注册窗口(procedure(), module(), nullptr, 0, 0, 0, 0), 0);
  EXPECT_EQ(注册窗口(nullptr, nullptr, "x"), 0);
  // Three calls above are refused but only two boxes appear, so at least one refusal is told by
  // its result alone.
  EXPECT_EQ(cap.boxes().size(), 2u);
}

// Opens a window through i注建窗口 and closes it, with its class, after.
class OpenedWindow {
 public:
  // The class name is copied because s类名 changes with the next successful opening, while the
  // destructor still needs the name of this one.
  OpenedWindow(const char* title, int background, const float (&rectangle)[4] = kRectangle) {
    result = i注建窗口(procedure(), &record, &instance, &window, &parent, rectangle, title, 0, 0, 0, background,
                       WS_POPUP | WS_VISIBLE, SW_SHOWNOACTIVATE);
    className = s类名;
  }
  // The window goes first: Windows does not unregister a class while a window of it exists. After
  // a refused opening the window is null and is skipped.
  ~OpenedWindow() {
    if (window != nullptr) DestroyWindow(static_cast<HWND>(window));
    UnregisterClassA(className.c_str(), static_cast<HINSTANCE>(instance));
  }
  // A copy would destroy the same window and unregister the same class a second time.
  OpenedWindow(const OpenedWindow&) = delete;
  OpenedWindow& operator=(const OpenedWindow&) = delete;

  // Left, top, width and height, with fractions chosen to tell cutting from rounding: 10.7 becomes
  // 10 and 120.9 becomes 120.
  static constexpr float kRectangle[4] = {10.7f, 20.2f, 120.9f, 90.5f};
  WNDCLASSEXA record{};
  void* instance = nullptr;
  void* window = nullptr;
  void* parent = nullptr;
  std::int32_t result = 0;
  std::string className;
};

// Reads the colour back from the brush handle, so a created brush can be checked by value where
// its handle cannot be known beforehand.
COLORREF brushColour(HBRUSH brush) {
  LOGBRUSH seen{};
  GetObjectA(brush, sizeof seen, &seen);
  return seen.lbColor;
}

TEST(Window, WithoutATitleItIsMyWind) {
  test::Capture cap;
  OpenedWindow opened(nullptr, 0);
  ASSERT_EQ(opened.result, 1);
  ASSERT_NE(opened.window, nullptr) << "no window: the Windows tests need an X display";
  EXPECT_EQ(opened.instance, module());
  EXPECT_STREQ(s窗口, "MyWind");
  EXPECT_STREQ(s类名, "MyWindCls");
  const auto window = static_cast<HWND>(opened.window);
  char text[64] = {};
  GetWindowTextA(window, text, sizeof text);
  EXPECT_STREQ(text, "MyWind");
  GetClassNameA(window, text, sizeof text);
  EXPECT_STREQ(text, "MyWindCls");
  RECT where{};
  GetWindowRect(window, &where);
  EXPECT_EQ(where.left, 10);
  EXPECT_EQ(where.top, 20);
  EXPECT_EQ(where.right - where.left, 120);
  EXPECT_EQ(where.bottom - where.top, 90);
  // The caller's record, as filled.
  EXPECT_EQ(opened.record.cbSize, 80u);
  EXPECT_EQ(opened.record.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
  // Compares addresses, not text: the record points at the shared name itself, so a later opening
  // changes what the record's name reads as.
  EXPECT_EQ(opened.record.lpszClassName, s类名);
  EXPECT_EQ(opened.record.hCursor, nullptr);
  EXPECT_EQ(opened.record.hIcon, LoadIconA(nullptr, IDI_APPLICATION));
  EXPECT_EQ(cap.console(), "");
  EXPECT_TRUE(cap.boxes().empty());
}

// The id picks the source of the brush: zero and below give the solid colour, 5 and 99 are looked
// up as stock objects, and 100 asks for a picture. A null brush does not make the opening fail, so
// the result is 1 in each case.
TEST(Window, BackgroundById) {
  struct Case {
    int id;
    std::function<void(HBRUSH)> brushCheck;
    const char* console;
  };
  const Case cases[] = {
      {0, [](HBRUSH b) { EXPECT_EQ(brushColour(b), RGB(255, 155, 155)); }, ""},
      {-3, [](HBRUSH b) { EXPECT_EQ(brushColour(b), RGB(255, 155, 155)); }, ""},
      {5, [](HBRUSH b) { EXPECT_EQ(b, GetStockObject(5)); }, ""},
      {99, [](HBRUSH b) { EXPECT_EQ(b, nullptr); }, ""},                      // no stock object of that id
      {100, [](HBRUSH b) { EXPECT_EQ(b, nullptr); }, "idBackground= 100\n"},  // no background picture set
  };
  for (const Case& c : cases) {
    test::Capture cap;
    OpenedWindow opened("Backdrop", c.id);
    ASSERT_EQ(opened.result, 1) << c.id;
    c.brushCheck(opened.record.hbrBackground);
    EXPECT_EQ(cap.console(), c.console) << c.id;
    // Only the ids up to zero give a brush created for the call; the others give a system stock
    // object or null.
    if (c.id <= 0) DeleteObject(opened.record.hbrBackground);
  }
}

TEST(Window, SolidBackgroundIsDrawn) {
  OpenedWindow opened("Painted", 0);
  ASSERT_NE(opened.window, nullptr);
  const auto window = static_cast<HWND>(opened.window);
  // RDW_UPDATENOW has the erasing and painting done before the call returns, so the pixels can be
  // read straight after it.
  RedrawWindow(window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  const HDC dc = GetDC(window);
  // This point and the next lie near opposite corners of the 120 by 90 window, so a partly filled
  // background would show.
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 155, 155));
  EXPECT_EQ(GetPixel(dc, 110, 80), RGB(255, 155, 155));
  ReleaseDC(window, dc);
}

TEST(Window, TitleNamesTheClassAndSixtyBytesIsTheLongest) {
  test::Capture cap;
  {
    OpenedWindow opened("画板", 5);  // code page 936 text
    ASSERT_EQ(opened.result, 1);
    EXPECT_STREQ(s窗口, "画板");
    EXPECT_STREQ(s类名, "画板Cls");
  }
  const std::string longest(60, 't');
  {
    OpenedWindow opened(longest.c_str(), 5);
    ASSERT_EQ(opened.result, 1);
    EXPECT_EQ(std::string(s类名), longest + "Cls");
  }
  const std::string tooLong(61, 't');
  // 61 bytes fail the reported condition, where 60 passed. The refusal comes before the shared
  // names are written, so s窗口 still holds the 60-byte title.
  OpenedWindow refused(tooLong.c_str(), 5);
  EXPECT_EQ(refused.result, 0);
  EXPECT_EQ(refused.window, nullptr);
  EXPECT_EQ(std::string(s窗口), longest);  // untouched
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_NE(cap.boxes()[0].body.find("strlen(sTitle) ＜ 61"), std::string::npos);
}

TEST(Window, AClassThatCannotBeRegisteredGivesMinusOne) {
  // Opened before the capture starts, so the console line and the box checked below belong to the
  // second opening.
  OpenedWindow first("Twice", 5);
  ASSERT_EQ(first.result, 1);
  test::Capture cap;
  // The same title gives the same class name, TwiceCls, which the first window still holds. Error
  // 1410 is Windows' code for a class that already exists.
  OpenedWindow second("Twice", 5);
  EXPECT_EQ(second.result, -1);
  EXPECT_EQ(second.window, nullptr);
  // second is destroyed before first, so with its name kept it would try to unregister a class
  // whose window is still open.
  second.className.clear();  // the class is the first window's
  EXPECT_EQ(cap.console(), "★★ Twice:GetLastError = 1410\n");
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_EQ(cap.boxes()[0].title, "Twice");
  EXPECT_EQ(cap.boxes()[0].body, "i注建窗口 This program requires Windows NT!");
}

TEST(Window, NullArgumentsAreReported) {
  WNDCLASSEXA record{};
  void* instance = nullptr;
  void* window = nullptr;
  void* parent = nullptr;
  const float rectangle[4] = {0, 0, 10, 10};
  // Fixes the title, background and styles, so that each call below differs from a valid one by a
  // single null.
  const auto open = [&](void* proc, void* rec, void** inst, void** out, void** par, const float* rect) {
    return i注建窗口(proc, rec, inst, out, par, rect, "Nulls", 0, 0, 0, 5, WS_POPUP, SW_HIDE);
  };
  test::Capture cap;
  EXPECT_EQ(open(nullptr, &record, &instance, &window, &parent, rectangle), 0);
  EXPECT_EQ(open(procedure(), nullptr, &instance, &window, &parent, rectangle), 0);
  EXPECT_EQ(open(procedure(), &record, nullptr, &window, &parent, rectangle), 0);
  EXPECT_EQ(open(procedure(), &record, &instance, nullptr, &parent, rectangle), 0);
  EXPECT_EQ(open(procedure(), &record, &instance, &window, nullptr, rectangle), 0);
  EXPECT_EQ(open(procedure(), &record, &instance, &window, &parent, nullptr), 0);
  EXPECT_EQ(cap.boxes().size(), 6u);
  // The arguments are checked before anything is written: even the calls where only a later
  // argument was null left the instance and the record as they were.
  EXPECT_EQ(instance, nullptr);
  EXPECT_EQ(record.cbSize, 0u);
}

}  // namespace
}  // namespace sl
#endif
