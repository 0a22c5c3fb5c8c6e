// Test entry: GoogleTest over the host's console. On Windows the console
// code page is the ANSI one, so that GBK output reads as it would in Blender.
// `--host-build=304` runs every test by the Blender 3.4 record layouts, as
// the add-on selects them in that Blender; the default is 2.80.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/host_build.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

constexpr char kHostBuildFlag[] = "--host-build=";

// Takes the host build flag out of the arguments; false for a build we do
// not serve.
bool selectHostBuildFromArguments(int& argc, char** argv) {
  int kept = 1;
  bool served = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kHostBuildFlag, sizeof kHostBuildFlag - 1) != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    const auto build = sl::host::hostBuildOfVersion(std::atoi(argv[i] + sizeof kHostBuildFlag - 1));
    if (build) sl::host::selectHostBuild(*build);
    served = served && build.has_value();
  }
  argc = kept;
  return served;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
  SetConsoleOutputCP(GetACP());
#endif
  if (!selectHostBuildFromArguments(argc, argv)) {
    std::fprintf(stderr, "unserved host build; use --host-build=280, 304, 402, 405 or 500\n");
    return 2;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
