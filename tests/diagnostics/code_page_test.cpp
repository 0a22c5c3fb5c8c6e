// The Windows tests run with the Chinese ANSI and OEM code pages the
// library's GBK literals are written for; elsewhere both are UTF-8.
#include <gtest/gtest.h>

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "diagnostics/text.h"

namespace sl {
namespace {

TEST(CodePages, AreTheOnesTheLiteralsAreWrittenIn) {
#if defined(_WIN32)
  EXPECT_EQ(GetACP(), 936u);
  EXPECT_EQ(GetOEMCP(), 936u);
  EXPECT_EQ(std::strlen("中"), 2u);
#else
  EXPECT_EQ(std::strlen("中"), 3u);
#endif
  EXPECT_EQ(sOemFromUtf8(reinterpret_cast<const char*>(u8"中")), "中");
}

}  // namespace
}  // namespace sl
