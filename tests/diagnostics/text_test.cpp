// Conversions between the host's UTF-8, UTF-16 names and the console code
// page, with their 511-unit limits. Byte counts are those of the console code
// page, which is what the narrow literals here are compiled to (GBK under
// Windows, UTF-8 elsewhere): strlen("中") is one CJK character's width.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "diagnostics/report.h"
#include "diagnostics/text.h"
#include "tests/support/capture.h"

namespace sl {
namespace {

// n CJK characters in UTF-8, then ascii 'a's.
std::string utf8Text(int cjk, int ascii) {
  std::string s;
  // SL_U8 gives UTF-8 on every platform, while a plain literal would be in the console code page.
  for (int i = 0; i < cjk; ++i) s += SL_U8("中");
  s.append(static_cast<std::size_t>(ascii), 'a');
  return s;
}

// The UTF-16 counterpart of utf8Text. The character 中 is one unit here but three bytes in UTF-8,
// so the length is cjk + ascii.
std::u16string wideText(int cjk, int ascii) {
  return std::u16string(static_cast<std::size_t>(cjk), u'中') + std::u16string(static_cast<std::size_t>(ascii), u'a');
}

// 2 under code page 936 and 3 in UTF-8, so the byte limits below are worked out from it and not
// written as fixed counts.
const int kCjkConsoleBytes = static_cast<int>(std::strlen("中"));

TEST(WideFromUtf8, ConvertsUpTo511UnitsAndRefusesLonger) {
  test::Capture cap;
  // In UTF-8 this is 10 * 3 + 500 = 530 bytes, and it still converts: the limit counts UTF-16
  // units, not input bytes.
  const std::string fits = utf8Text(10, 500);  // 510 units + terminator
  const char16_t* wide = wcFromUtf8(fits.c_str());
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::u16string(wide), wideText(10, 500));
  EXPECT_TRUE(cap.boxes().empty());

  const std::string tooLong = utf8Text(10, 501);  // 512 with the terminator
  EXPECT_EQ(wcFromUtf8(tooLong.c_str()), nullptr);
  // The refused text is printed whole, with the UTF-8 bytes as they were handed in.
  EXPECT_EQ(cap.takeConsole(), "★★ 511 ＜ unicodeLen s= " + tooLong + "\n");
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_EQ(cap.boxes()[0].title, "★★ 511< unicodeLen");
  EXPECT_EQ(cap.boxes()[0].body, "");
}

TEST(WideFromUtf8, EmptyTextAndCallerBuffer) {
  char16_t buffer[kTextUnits];
  // The filler shows how far the conversion clears the buffer.
  std::fill(std::begin(buffer), std::end(buffer), u'x');
  const char16_t* wide = wcFromUtf8("", buffer);
  ASSERT_EQ(wide, buffer);
  EXPECT_EQ(buffer[0], u'\0');
  EXPECT_EQ(buffer[2], u'x');  // cleared for length + 1 units only
  EXPECT_EQ(wcFromUtf8(nullptr), nullptr);
}

TEST(ConsoleFromWide, MatchesTheNarrowLiteralsCodePage) {
  EXPECT_STREQ(s巜wcU(u"头发 ★＜Ψ0"), "头发 ★＜Ψ0");
  EXPECT_STREQ(s巜charU(SL_U8("毛发·二二")), "毛发·二二");
  // Empty text gives null here, while wcFromUtf8 gives an empty string. A null from these two
  // conversions therefore does not by itself mean that the text was too long.
  EXPECT_EQ(s巜wcU(u""), nullptr);
  EXPECT_EQ(s巜charU(""), nullptr);
}

// The caller's buffer and the shared one obey the same limit but announce a refusal with different
// texts, so each case carries its own line and title.
struct ConsoleLimitCase {
  bool callerBuffer;
  const char* line;
  const char* title;
  // googletest finds this by argument lookup and names the case in its output instead of dumping
  // its bytes.
  friend void PrintTo(const ConsoleLimitCase& c, std::ostream* os) { *os << (c.callerBuffer ? "caller buffer" : "shared buffer"); }
};

class ConsoleFromWideLimit : public testing::TestWithParam<ConsoleLimitCase> {};

TEST_P(ConsoleFromWideLimit, Converts511BytesAndRefuses512) {
  const ConsoleLimitCase& c = GetParam();
  test::Capture cap;
  char buffer[kTextUnits];
  // A null destination selects the shared buffer.
  char* out = c.callerBuffer ? buffer : nullptr;
  const int cjk = 100;
  // Fills up to exactly 511 console bytes: 511 - 200 = 311 letters under code page 936, 511 - 300
  // = 211 in UTF-8.
  const int pad = 511 - cjk * kCjkConsoleBytes;
  const std::u16string fits = wideText(cjk, pad);
  const char* narrow = s巜wcU(fits.c_str(), out);
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(std::strlen(narrow), 511u);
  if (c.callerBuffer) {
    EXPECT_EQ(narrow, buffer);
  }

  const std::u16string tooLong = wideText(cjk, pad + 1);
  EXPECT_EQ(s巜wcU(tooLong.c_str(), out), nullptr);
  // Built from the plain literal because the refusal line shows the text in the console code page,
  // all 512 bytes of it.
  std::string expectedText;
  for (int i = 0; i < cjk; ++i) expectedText += "中";
  expectedText.append(static_cast<std::size_t>(pad + 1), 'a');
  EXPECT_EQ(cap.takeConsole(), std::string(c.line) + expectedText + "\n");
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_EQ(cap.boxes()[0].title, c.title);
  EXPECT_EQ(cap.boxes()[0].body, "");
}

INSTANTIATE_TEST_SUITE_P(Buffers, ConsoleFromWideLimit,
                         testing::Values(ConsoleLimitCase{true, "★★ 511 ＜ len wc= ", "!!!★ s巜wcU 511 ＜ len"},
                                         ConsoleLimitCase{false, "★511 ＜ len wc= ", "★★ s巜wcU 511 ＜ len"}));

TEST(ConsoleFromUtf8, FailsWithTheFirstStepsMessages) {
  test::Capture cap;
  const std::string tooLong = utf8Text(0, 600);
  EXPECT_EQ(s巜charU(tooLong.c_str()), nullptr);
  // 600 letters already fail the step to UTF-16. The second step adds no box of its own.
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_EQ(cap.boxes()[0].title, "★★ 511< unicodeLen");
}

// The whole-text conversion knows no 511 limit: what is too long for the
// bounded conversions converts whole, without their lines and boxes.
TEST(WholeConsoleText, ConvertsAnyLengthWithoutLimitMessages) {
  test::Capture cap;
  std::string cjk;
  for (int i = 0; i < 300; ++i) cjk += "中";
  EXPECT_EQ(consoleTextOf(utf8Text(0, 600).c_str()), std::string(600, 'a'));
  // 300 characters are only 300 UTF-16 units but 600 or 900 console bytes, so this passes the
  // second step's limit, while the 600 letters above pass the first step's.
  EXPECT_EQ(consoleTextOf(utf8Text(300, 0).c_str()), cjk);
  EXPECT_EQ(consoleTextOf(SL_U8("头发 ★")), "头发 ★");
  EXPECT_EQ(consoleTextOf(""), "");
  EXPECT_EQ(consoleTextOf(nullptr), "");
  EXPECT_EQ(cap.console(), "");
  EXPECT_TRUE(cap.boxes().empty());
}

TEST(OemFromUtf8, ConvertsOrGivesEmpty) {
  // The OEM page of the machines the library serves is the ANSI one (936).
  EXPECT_EQ(sOemFromUtf8(SL_U8("头皮 scalp")), "头皮 scalp");
  EXPECT_EQ(sOemFromUtf8(""), "");
}

struct PathTailCase {
  const char* text;
  const char* tail;
  friend void PrintTo(const PathTailCase& c, std::ostream* os) { *os << "tail " << c.tail; }
};

class PathTail : public testing::TestWithParam<PathTailCase> {};

TEST_P(PathTail, TakesThePartAfterTheLastBackslash) {
  test::Capture cap;
  char out[kTextUnits];
  // Once into the caller's buffer and once into the shared one; both must give the same tail.
  EXPECT_STREQ(s卝('\\', GetParam().text, out), GetParam().tail);
  EXPECT_STREQ(s卝('\\', GetParam().text), GetParam().tail);
  EXPECT_TRUE(cap.boxes().empty());
}

// The third path has only forward slashes, so no separator is found and the whole text comes back.
// In the last one the separator is the first character.
INSTANTIATE_TEST_SUITE_P(Paths, PathTail,
                         testing::Values(PathTailCase{"src\\math.cpp", "math.cpp"},
                                         PathTailCase{"C:\\a\\b\\分段.cpp", "分段.cpp"},
                                         PathTailCase{"VelmorLib/math/QRX_math_m", "VelmorLib/math/QRX_math_m"},
                                         PathTailCase{"\\x", "x"}));

TEST(PathTail, TrailingSeparatorReportsAndGivesNull) {
  test::Capture cap;
  // The text has 7 bytes and its last backslash is at index 6, so nothing follows it. That is
  // reported as a failed condition, not returned as an empty tail.
  EXPECT_EQ(s卝('\\', "C:\\dir\\"), nullptr);
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_EQ(cap.boxes()[0].title, "assertion failure");
  EXPECT_NE(cap.boxes()[0].body.find("条件 : i长源-1 ＜ ξ分隔"), std::string::npos);
  EXPECT_NE(cap.boxes()[0].body.find("函数 : s卝"), std::string::npos);
}

TEST(PathTail, OverlongTailIsCutToTheBuffer) {
  const std::string text = "dir\\" + std::string(700, 'x');
  // The 8 extra bytes are a guard: filled with '#', they show a write past the buffer's own
  // length.
  char out[kTextUnits + 8];
  std::memset(out, '#', sizeof out);
  ASSERT_NE(s卝('\\', text.c_str(), out), nullptr);
  EXPECT_EQ(std::strlen(out), 511u);
  EXPECT_EQ(out[kTextUnits], '#');
}

TEST(FormatBounded, CutsAndGivesTheFullLength) {
  char buf[8];
  // The full text "abcdef-42" has 9 characters; 8 bytes hold 7 of them and the terminator. A
  // result not below the buffer size therefore tells the caller that the text was cut.
  EXPECT_EQ(formatBounded(buf, sizeof buf, "%s-%d", "abcdef", 42), 9);
  EXPECT_STREQ(buf, "abcdef-");
  EXPECT_EQ(formatBounded(buf, sizeof buf, "%d", 7), 1);
  EXPECT_STREQ(buf, "7");
}

TEST(Utf8PrefixLength, CutsBeforeASplitCharacter) {
  // The literal is split because c is a hexadecimal digit and would otherwise be read as part of
  // the escape before it.
  const std::string text = "ab\xE6\x9D\x83" "c";  // a, b, a three-byte character, c
  struct Case {
    std::size_t room, length;
  };
  // The three-byte character takes bytes 2 to 4. Room for 3 or 4 bytes would split it, so the cut
  // falls back to 2; room for 5 ends just after it, and room beyond the text gives its full
  // length, 6.
  for (const Case& c : {Case{10, 6}, Case{6, 6}, Case{5, 5}, Case{4, 2}, Case{3, 2}, Case{2, 2}, Case{0, 0}}) {
    EXPECT_EQ(utf8PrefixLength(text, c.room), c.length) << c.room;
  }
}

}  // namespace
}  // namespace sl
