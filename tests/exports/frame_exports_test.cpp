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

TEST(GetData, PrintsNothingAndGivesMinusOneInAFreshProcess) {
  sl::test::Capture cap;
  EXPECT_EQ(iGetData(), -1);
  EXPECT_EQ(cap.console(), "");
}

}  // namespace
