// Binding the 3D view with and without force.
#include <gtest/gtest.h>

#include "exports/exports.h"
#include "runtime/host_context.h"
#include "support/view_builders.h"
#include "tests/support/capture.h"

namespace sl {
namespace {
using namespace hostbuild;

// Checks what b凷rv3d leaves in the global current context: the region, its view data and the
// window, after a first bind, a repeated one, a forced one and a search of a screen that has no 3D
// view. The fixture clears that global before and after each test, so a binding cannot carry over
// into the next one.
class ViewBinding : public testing::Test {
 protected:
  void SetUp() override { currentContextG = {}; }
  void TearDown() override { currentContextG = {}; }
  HostArena arena;
  Viewport vp = makeViewport(arena);
  test::Capture cap;
  // A reference and not a copy, so each check reads what the latest call wrote.
  const CurrentContext& g = currentContextG;

  // Its window is a new one, which lets a test tell a window taken from here from vp.window.
  Ref<host::bContext> screenWithoutView3D() {
    const auto screen = makeDataBlock<host::bScreen>(arena, u8"Nodes");
    addRegion(arena, addArea(arena, screen, kSpaceNode), kRegionWindow);
    return makeContext(arena, {.window = makeWindow(arena, u8"W"), .screen = screen});
  }
};

TEST_F(ViewBinding, BindsOnceAndKeepsABoundRegionWithoutForce) {
  EXPECT_EQ(b凷rv3d(vp.context.addr(), 0), 1);
  EXPECT_EQ(g.regionG, vp.region);
  EXPECT_EQ(g.rv3dG, vp.view);
  EXPECT_FALSE(g.windowG);  // only force takes the window

  Viewport other = makeViewport(arena);
  EXPECT_EQ(b凷rv3d(other.context.addr(), 0), 1);
  EXPECT_EQ(g.regionG, vp.region);

  EXPECT_EQ(b凷rv3d(other.context.addr(), 1), 1);
  EXPECT_EQ(g.regionG, other.region);
  EXPECT_EQ(g.rv3dG, other.view);
  EXPECT_EQ(g.windowG, other.window);
  EXPECT_EQ(cap.console(), "");
}

TEST_F(ViewBinding, NoView3DFailsOnlyWhileNothingWasBound) {
  EXPECT_EQ(b凷rv3d(screenWithoutView3D().addr(), 1), 0);
  EXPECT_EQ(cap.takeConsole(), " 》》b凷rv3d ,★ regionG 二二 Ψ0\n");
  EXPECT_FALSE(g.regionG);

  EXPECT_EQ(b凷rv3d(vp.context.addr(), 0), 1);
  const auto blank = screenWithoutView3D();
  EXPECT_EQ(b凷rv3d(blank.addr(), 1), 1);  // keeps the bound region
  EXPECT_EQ(g.regionG, vp.region);
  EXPECT_NE(g.windowG, vp.window);  // but force took the context's window
  EXPECT_EQ(cap.takeConsole(), "");
}

TEST_F(ViewBinding, ViewDataWithoutARegionIsNotSearchedWithoutForce) {
  // The context does hold a 3D view, so the failure comes from the half-filled binding alone.
  currentContextG.rv3dG = vp.view;
  EXPECT_EQ(b凷rv3d(vp.context.addr(), 0), 0);
  EXPECT_FALSE(g.regionG);
  EXPECT_EQ(cap.takeConsole(), " 》》b凷rv3d ,★ regionG 二二 Ψ0\n");
}

}  // namespace
}  // namespace sl
