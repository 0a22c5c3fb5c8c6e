// The add-on names its Blender once; an unserved version keeps the layouts
// in use.
#include <gtest/gtest.h>

#include "exports/exports.h"
#include "support/host_build_scope.h"
#include "tests/support/capture.h"

namespace {
using sl::host::HostBuild;

TEST(HostBuildExport, ServedVersionsSelectTheirLayoutsOthersKeepThePrevious) {
  sl::hostbuild::HostBuildScope restore(HostBuild::blender280);
  sl::test::Capture cap;
  EXPECT_EQ(iΔ宿主版本(304), 1);
  EXPECT_EQ(sl::host::activeHostBuild(), HostBuild::blender34);
  for (std::int32_t unserved : {0, -1, 279, 281, 303, 305, 400, 2147483647}) {
    EXPECT_EQ(iΔ宿主版本(unserved), -1) << unserved;
    EXPECT_EQ(sl::host::activeHostBuild(), HostBuild::blender34) << unserved;
    EXPECT_NE(cap.takeConsole().find("iΔ宿主版本"), std::string::npos) << unserved;
  }
  EXPECT_EQ(iΔ宿主版本(280), 1);
  EXPECT_EQ(sl::host::activeHostBuild(), HostBuild::blender280);
  EXPECT_TRUE(cap.boxes().empty());
}

}  // namespace
