// The report box: its body, its 512-byte limit and the value suffix.
#include <gtest/gtest.h>

#include <string>

#include "diagnostics/report.h"
#include "tests/support/capture.h"

namespace sl {
namespace {

// Calls reportBox and compares, byte for byte, the text it lays out from the message, name,
// condition, line, function and file. The later tests work from the length of that text: they size
// the message so that the whole lands just below, on or across the limit, which decides between a
// box and a console line. An optional value is appended as a suffix after the file.
TEST(ReportBox, ShowsMessageNameConditionAndLocation) {
  test::Capture cap;
  reportBox("__", "◆", "o 二二 Ψ0", 42, SL_U8("贝兹3"), "VelmorLib/math/QRX_math_贝兹3");
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_EQ(cap.boxes()[0].title, "assertion failure");
  EXPECT_EQ(cap.boxes()[0].body,
            "★!!!出错:__\n  名 : ◆ · 条件 : o 二二 Ψ0  \n   在第: 42  行  \n  函数 : 贝兹3 \n 文件 : "
            "VelmorLib/math/QRX_math_贝兹3");
  EXPECT_EQ(cap.console(), "");
}

TEST(ReportBox, AppendsTheValueInFixedNotation) {
  test::Capture cap;
  const float value = 1.5f;
  reportBox("m", "n", "c", 1, "f", "file", &value);
  ASSERT_EQ(cap.boxes().size(), 1u);
  const std::string& body = cap.boxes()[0].body;
  const std::string suffix = ",Ψ数:1.500000 \n";
  // Keeps the subtraction below from wrapping around when the body is shorter than the suffix.
  ASSERT_GT(body.size(), suffix.size());
  EXPECT_EQ(body.substr(body.size() - suffix.size()), suffix);
  EXPECT_TRUE(body.starts_with("★!!!出错:m\n"));
}

TEST(ReportBox, TextOf512BytesOrMoreGoesToTheConsoleInstead) {
  test::Capture cap;
  const std::string head = "★!!!出错:";
  const std::string tail = "\n  名 : n · 条件 : c  \n   在第: 7  行  \n  函数 : f \n 文件 : file";
  // A message that makes the text exactly 511 bytes shows; one byte more does not.
  const std::string fits(511 - head.size() - tail.size(), 'm');
  reportBox(fits.c_str(), "n", "c", 7, "f", "file");
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_EQ(cap.boxes()[0].body.size(), 511u);

  const std::string tooLong = fits + "m";
  reportBox(tooLong.c_str(), "n", "c", 7, "f", "file");
  // Still the one box of the first call; the second call added none.
  EXPECT_EQ(cap.boxes().size(), 1u);
  const std::string cut = (head + tooLong + tail).substr(0, 511);
  // The line gives both lengths: 511 bytes were kept of a text that needed 512.
  EXPECT_EQ(cap.takeConsole(), "★★★511<I strlen(buf)= 511 ,I= 512,buf= " + cut + "\n");
}

TEST(ReportBox, ValueThatDoesNotFitIsCutNotOverflowed) {
  test::Capture cap;
  const std::string head = "★!!!出错:";
  const std::string tail = "\n  名 : n · 条件 : c  \n   在第: 7  行  \n  函数 : f \n 文件 : file";
  // The text without the value takes 505 bytes and fits, but only 6 bytes remain for a suffix that
  // needs more. The box still appears, filled to 511.
  const std::string message(505 - head.size() - tail.size(), 'm');
  const float value = 2.0f;
  reportBox(message.c_str(), "n", "c", 7, "f", "file", &value);
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_EQ(cap.boxes()[0].body.size(), 511u);
}

}  // namespace
}  // namespace sl
