// Where there are no desktop windows, each window, picture, text and dialog
// export says so in one console line and gives its neutral value, touching
// nothing it was handed beyond emptying a destination.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "exports/exports.h"
#include "tests/support/capture.h"

namespace sl {
namespace {

#if !defined(_WIN32)

// Runs the exports through a table of lambdas, each reducing one call to whether its result was
// the neutral one, then compares the console line and the boxes. The arguments start as
// recognisable, non-neutral values and are shared by the whole table, so the checks after the loop
// cover all those calls at once. The dialogs have a test of their own because they do write: they
// empty the destination they are given.
TEST(DesktopUnavailable, EachExportPrintsOneLineAndGivesItsNeutralValue) {
  void* handle = reinterpret_cast<void*>(0x1234);
  void* out = handle;
  std::int32_t n = 7;
  const float rectangle[4] = {0, 0, 10, 10};
  const std::int32_t rgb[3] = {1, 2, 3};
  char record[80];
  std::memset(record, 0x5A, sizeof record);
  const char* path = "/tmp/picture.png";
  struct Case {
    const char* name;
    std::function<bool()> neutral;
  };
  const Case cases[] = {
      {"注册窗口", [&] { return 注册窗口(handle, handle, "C") == 0; }},
      {"b注册窗口", [&] { return b注册窗口(handle, handle, "C", 1, 1, 1, 1) == 0; }},
      {"i注建窗口", [&] { return i注建窗口(handle, record, &out, &out, &out, rectangle, "T", 0, 0, 0, 0, 0, 1) == 0; }},
      {"hbmp图", [&] { return hbmp图(path) == nullptr; }},
      {"绘1图",
       [&] {
         // No result is looked at here, so the case gives true and rests on the console and box
         // checks.
         绘1图(&path, &n, &n, record, &out, &out, &out, &out);
         return true;
       }},
      {"b图_囗", [&] { return !b图_囗(path, &out, &out, &out); }},
      {"画字", [&] { return 画字("t", &n, &n, &out, &out, rgb, &n) == 0; }},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so the text compared is that one call's line.
    test::Capture cap;
    EXPECT_TRUE(c.neutral()) << c.name;
    EXPECT_EQ(cap.console(), std::string(c.name) + ": not available on this platform\n");
    EXPECT_TRUE(cap.boxes().empty()) << c.name;
  }
  EXPECT_EQ(out, handle);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(record[0], 0x5A);
  EXPECT_STREQ(s窗口, "Wind2");
}

TEST(DesktopUnavailable, DialogsEmptyTheirDestination) {
  test::Capture cap;
  char destination[260] = "old";
  EXPECT_EQ(选件("txt", destination), nullptr);
  EXPECT_EQ(destination[0], '\0');
  std::strcpy(destination, "old");
  EXPECT_EQ(选夹(destination), 0);
  EXPECT_EQ(destination[0], '\0');
  // With no destination there is nothing to empty, yet the line is still printed, which makes
  // three lines in all.
  EXPECT_EQ(选夹(nullptr), 0);
  EXPECT_EQ(cap.console(),
            "选件: not available on this platform\n选夹: not available on this platform\n"
            "选夹: not available on this platform\n");
}

#endif

}  // namespace
}  // namespace sl
