// Work that throws at the export boundary is reported, not raised.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "diagnostics/report.h"
#include "runtime/export_guard.h"
#include "tests/support/capture.h"

namespace sl {
namespace {

// Runs callables through guardedExport: a throwing one yields the given fallback and a box naming
// the function, a normal one passes its own result through.
TEST(ExportGuard, ThrowingWorkReportsAndGivesTheNeutralValue) {
  test::Capture cap;
  EXPECT_EQ(guardedExport(SL_U8("Δ毛发点数面数2"), -1, []() -> int { throw std::bad_alloc(); }), -1);
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_NE(cap.boxes()[0].body.find("条件 : catch (std::exception)"), std::string::npos);
  EXPECT_NE(cap.boxes()[0].body.find("函数 : Δ毛发点数面数2"), std::string::npos);

  bool ran = false;
  guardedExport("f", [&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(guardedExport("f", 0.0f, [] { return 2.5f; }), 2.5f);
  // An int is no std::exception, yet it must be stopped too; the box count goes from one to two.
  guardedExport("f", [] { throw 7; });
  EXPECT_EQ(cap.boxes().size(), 2u);
}

}  // namespace
}  // namespace sl
