// Null host addresses from the add-on never crash the host: every export
// reports or does nothing and gives its neutral value.
#include <gtest/gtest.h>

#include "exports/exports.h"
#include "exports/hair_state_instance.h"
#include "runtime/host_context.h"
#include "tests/support/capture.h"

namespace {

// Every test runs against process-wide state, so the fixture resets the hair state on both sides
// of the test and the current context after it; nothing one test leaves behind reaches the next. A
// call without an expectation is checked only by returning, since a crash would end the whole test
// program.
class NullArguments : public testing::Test {
 protected:
  void SetUp() override { sl::hair::hairStateG = {}; }
  void TearDown() override {
    sl::hair::hairStateG = {};
    sl::currentContextG = {};
  }
  // Built anew with the fixture for each test, so it is in place before SetUp and until after
  // TearDown.
  sl::test::Capture cap;
};

TEST_F(NullArguments, ContextExports) {
  SetMain(0);
  EXPECT_EQ(iDiffMain(0), 0);
  EXPECT_EQ(iDiffScene(0), 0);
  std::uint64_t slot[3] = {};
  bl版本(slot, 0);
  REPORT(nullptr, 1);
}

TEST_F(NullArguments, HairExports) {
  Δinit状态发0(0, 0);
  // The neutral value is not zero for every export: this one gives something nonzero, the next
  // gives 1, and the particle hair one gives -1.0f.
  EXPECT_NE(Δ凷V发(0), 0u);
  EXPECT_EQ(bΔ空头发G(), 1);
  iΔ多少根毛卩(0, 1);
  Δ〇G(0);
  EXPECT_EQ(fΔ创建粒子毛发1(0, 0), -1.0f);
  ΔΔ毛发权seg(0, 0, 0, 2);
  ΔΔ毛发权栋数(0, 0, 0, 2);
  ΔΔ毛发权三角形(0, 0, 0, 2);
  iΔΔ权重面ξ忽略(0, nullptr);
  // The same null address with a group name, so the result cannot depend on the name being null as
  // well.
  iΔΔ权重面ξ忽略(0, "group");
  iΔ毛点数Max(0, 0, 1);
  Δ毛发点数面数2(0, 0, 0, 1);
  Δ初始化V毛序V检测ξ面lastG3(3, 0, 0);
  bΔV毛序V检测ξ面lastG是空0(0);
  Δ毛得最近头皮面ξlast3_0(0, 0, 0, 3, 0, 1.0f, 1);
  Δ选择相近点(0, 1);
  Δ选择相近毛(0, 0, 1.0f);
  // The four results get real addresses, which leaves the host addresses and the three arrays
  // before them as the null arguments.
  std::int32_t v = -1, e = -1, l = -1, p = -1;
  ΔΔ毛发构建点面4(0, 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, &v, &e, &l, &p);
  Δ灬G();
}

TEST_F(NullArguments, OutputExports) {
  EXPECT_EQ(iVertNum凸(0), 0);
  EXPECT_EQ(iPolyNum凸(0), 0);
  Lf3_co(nullptr, 0);
  Lf3_oCoSafe(nullptr, 3, 0);
  mp_Lf3(0, nullptr, 1, 1);
  mp_Ψ2f(0, 1, nullptr);
  EXPECT_EQ(VM_oDg(0), 0);
  EXPECT_EQ(oΔ另1物体指针(0), 0u);
  Δ应用点线面(0, 0);
  SetUV(0, 0);
  fΔ1毛累长LIB(0, nullptr);
  Δ创建渐变材质(0, 0, 3, 0);
}

TEST_F(NullArguments, OverlayAndViewExports) {
  py_定义画数(nullptr, nullptr, nullptr, 1, 1, 1, 1);
  py_定义曲线画数(nullptr, nullptr, nullptr, 1, 0, 0, 1);
  巜画点(nullptr);
  巜画线(nullptr);
  巜画厶(nullptr);
  巜画囗(nullptr);
  巜V段序V2一一绑彡画G(nullptr, nullptr);
  下上画bl(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
          nullptr, nullptr, nullptr);
  下上点厶画(nullptr, nullptr);
  Δ载入v2dLIB(0, 1);
  // Real buffers for the results, so the null under test is the first argument alone.
  std::int32_t lines[12], count = 0;
  下上一一画2d(0, &count, lines);
  EXPECT_EQ(工_q(nullptr), 0.0f);
  EXPECT_EQ(f图点灰(nullptr, 1), 0.0f);
  图点值(nullptr, nullptr, nullptr, nullptr);
  float out[3];
  region_2d_to_vector_3d(0, out);
  region_2d_to_location_3d(0, nullptr, out, nullptr, nullptr);
  Δ鼠镜位(0, nullptr, out, nullptr, 1.0f);
  location_3d_to_region_2d凸(0, 0, nullptr, out);
  EXPECT_EQ(b凷rv3d(0, 1), 0);
}

}  // namespace
