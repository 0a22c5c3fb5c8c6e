// The small frame exports called directly.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "exports/exports.h"
#include "tests/support/capture.h"

namespace {

TEST(AsPointer, ReturnsItsArgument) {
  for (std::int32_t v : {0, 1, -1, INT_MAX, INT_MIN}) EXPECT_EQ(as_pointer(v), v);
}

TEST(Report, ShowsTheAddOnsTextOnlyWhenTheFlagsLowByteIsSet) {
  sl::test::Capture cap;
  REPORT(reinterpret_cast<const char*>(u8"毛发 missing"), 0x100);  // low byte clear
  EXPECT_TRUE(cap.boxes().empty());
  REPORT(reinterpret_cast<const char*>(u8"毛发 missing"), 1);
  ASSERT_EQ(cap.boxes().size(), 1u);
  const std::string& body = cap.boxes()[0].body;
  EXPECT_TRUE(body.starts_with("★!!!出错:毛发 missing\n  名 : ◆ · 条件 : b  \n   在第: ")) << body;
  EXPECT_NE(body.find("  函数 : REPORT \n 文件 : "), std::string::npos);
}

// A text whose report would not fit the box, whether it is too long already
// for the wide conversion (600 ascii bytes) or only in the console code page
// (300 CJK characters, 600 bytes under code page 936), gives the one console
// line of an over-long report and no box at all.
TEST(Report, OverLongTextGoesToTheConsoleWithoutAnyBox) {
  struct Case {
    const char* what;
    std::string utf8;
    std::string shown;  // the same text in the console code page
  };
  std::string cjkUtf8;
  std::string cjkShown;
  for (int i = 0; i < 300; ++i) {
    cjkUtf8 += reinterpret_cast<const char*>(u8"中");
    cjkShown += "中";
  }
  const Case cases[] = {
      {"600 ascii bytes", std::string(600, 'm'), std::string(600, 'm')},
      {"300 CJK characters", cjkUtf8, cjkShown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sl::test::Capture cap;
    REPORT(c.utf8.c_str(), 1);
    EXPECT_TRUE(cap.boxes().empty());
    const std::string cut = ("★!!!出错:" + c.shown).substr(0, 511);
    const std::string line = cap.takeConsole();
    EXPECT_TRUE(line.starts_with("★★★511<I strlen(buf)= 511 ,I= ")) << line;
    EXPECT_TRUE(line.ends_with(",buf= " + cut + "\n")) << line;
  }
}

TEST(GetData, PrintsNothingAndGivesMinusOneInAFreshProcess) {
  sl::test::Capture cap;
  EXPECT_EQ(iGetData(), -1);
  EXPECT_EQ(cap.console(), "");
}

}  // namespace
