// The add-on names its Blender once; an unserved version keeps the layouts
// in use.
#include <gtest/gtest.h>

#include "exports/exports.h"
#include "support/host_build_scope.h"
#include "tests/support/capture.h"

namespace {
using sl::host::HostBuild;

// Passes version numbers to the export and checks its answer against the layouts active
// afterwards. A served version gives 1 and switches the layouts; another number gives -1, prints a
// line naming the export and leaves them alone. The active build is process-wide state, hence the
// scope object at the top.
TEST(HostBuildExport, ServedVersionsSelectTheirLayoutsOthersKeepThePrevious) {
  sl::hostbuild::HostBuildScope restore(HostBuild::blender280);
  sl::test::Capture cap;
  // As bpy.app.version gives them: major * 100 + minor.
  struct Served {
    std::int32_t version;
    HostBuild build;
  };
  for (const Served s : {Served{500, HostBuild::blender50}, Served{405, HostBuild::blender45},
                        Served{402, HostBuild::blender42}}) {
    EXPECT_EQ(iΔ宿主版本(s.version), 1) << s.version;
    EXPECT_EQ(sl::host::activeHostBuild(), s.build) << s.version;
  }
  // Selected last, so the refusals below have a known build to keep.
  EXPECT_EQ(iΔ宿主版本(304), 1);
  EXPECT_EQ(sl::host::activeHostBuild(), HostBuild::blender34);
  // Includes close neighbours of served numbers, such as 279 and 281 around 280: only exact
  // matches count.
  for (std::int32_t unserved : {0, -1, 279, 281, 303, 305, 400, 401, 403, 404, 406, 450, 501, 510, 2147483647}) {
    EXPECT_EQ(iΔ宿主版本(unserved), -1) << unserved;
    EXPECT_EQ(sl::host::activeHostBuild(), HostBuild::blender34) << unserved;
    EXPECT_NE(cap.takeConsole().find("iΔ宿主版本"), std::string::npos) << unserved;
  }
  EXPECT_EQ(iΔ宿主版本(280), 1);
  EXPECT_EQ(sl::host::activeHostBuild(), HostBuild::blender280);
  EXPECT_TRUE(cap.boxes().empty());
}

}  // namespace
