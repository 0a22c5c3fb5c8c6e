// Test entry: GoogleTest over the host's console. On Windows the console
// code page is the ANSI one, so that GBK output reads as it would in Blender.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#endif

int main(int argc, char** argv) {
#if defined(_WIN32)
  SetConsoleOutputCP(GetACP());
#endif
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
