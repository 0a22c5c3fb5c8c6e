// Binding the host context: which records each binding export stores.
#include <gtest/gtest.h>

#include <string>

#include "exports/exports.h"
#include "runtime/host_context.h"
#include "support/host_builders.h"
#include "tests/support/capture.h"

namespace sl {
namespace {
using namespace hostbuild;
namespace F = host::fields;

// Builds host records in an arena, passes the context's address to a binding export and reads what
// was stored in currentContextG. That record outlives a call and decides what the next one does,
// so the fixture clears it before and after each test. SetMain stores what the context has and
// keeps the bound value where a member is null; iDiffMain and iDiffScene first compare one record
// with the bound one, and their result tells whether they bound anew.
class ContextBinding : public testing::Test {
 protected:
  void SetUp() override { currentContextG = {}; }
  void TearDown() override { currentContextG = {}; }

  HostArena arena;
  Viewport vp = makeViewport(arena);
  const CurrentContext& g = currentContextG;

  Ref<host::bContext> contextWith(ContextRecords r) { return makeContext(arena, r); }
  ContextRecords recordsOf(const Viewport& v) { return {v.main, v.scene, v.window, v.screen, v.area, v.region}; }
};

TEST_F(ContextBinding, SetMainBindsEveryValue) {
  // The window names the second of two view layers.
  addViewLayer(arena, vp.scene, u8"Other");
  const auto wanted = addViewLayer(arena, vp.scene, u8"视图层");
  // Only the window's name for the layer leads to the wanted one, so taking the scene's first
  // layer would fail here.
  setText(vp.window, F::wmWindow::view_layer_name, u8"视图层");

  SetMain(vp.context.addr());
  EXPECT_EQ(g.contextG, vp.context);
  EXPECT_EQ(g.mainG, vp.main);
  EXPECT_EQ(g.sceneG, vp.scene);
  EXPECT_EQ(g.windowG, vp.window);
  EXPECT_EQ(g.viewLayerG, wanted);
  EXPECT_EQ(g.regionG, vp.region);
  EXPECT_EQ(g.rv3dG, vp.view);

  // A copy, unlike the reference g, so binding the same context twice can be compared with the
  // first time.
  const CurrentContext before = g;
  SetMain(vp.context.addr());
  EXPECT_EQ(g.viewLayerG, before.viewLayerG);
  EXPECT_EQ(g.regionG, before.regionG);
}

TEST_F(ContextBinding, NullMembersKeepTheBoundOnesButTheRegionIsSearched) {
  SetMain(vp.context.addr());
  const auto screen = makeDataBlock<host::bScreen>(arena, u8"Layout");
  addArea(arena, screen, kSpaceNode);
  const auto empty3d = addArea(arena, screen, kSpaceView3D);
  addRegion(arena, empty3d, 1);  // a 3D view without a window region
  const auto later = addArea(arena, screen, kSpaceView3D);
  addRegion(arena, later, 1);
  const auto region = addRegion(arena, later, kRegionWindow);  // no region data

  // Only the screen is set. The search passes over the node area and the 3D view whose one region
  // is of another type, and stops at the window region of the last area.
  SetMain(contextWith({.screen = screen}).addr());
  EXPECT_EQ(g.mainG, vp.main);
  EXPECT_EQ(g.sceneG, vp.scene);
  EXPECT_EQ(g.windowG, vp.window);
  EXPECT_EQ(g.viewLayerG, vp.viewLayer);
  EXPECT_EQ(g.regionG, region);
  EXPECT_EQ(g.rv3dG, vp.view);  // null region data keeps the older one
}

TEST_F(ContextBinding, NoView3DReportsOnlyWhileNoRegionWasEverBound) {
  test::Capture cap;
  const auto screen = makeDataBlock<host::bScreen>(arena, u8"Nodes");
  // A window region, but in a node area: it must not be taken for a 3D view's.
  addRegion(arena, addArea(arena, screen, kSpaceNode), kRegionWindow);
  SetMain(contextWith({.main = vp.main, .screen = screen}).addr());
  EXPECT_FALSE(g.regionG);
  EXPECT_EQ(cap.takeConsole(), " 》》b凷rv3d ,★ regionG 二二 Ψ0\n");

  SetMain(vp.context.addr());
  // The same screen again, now with a region bound earlier: that one stays and nothing is printed.
  SetMain(contextWith({.main = vp.main, .screen = screen}).addr());
  EXPECT_EQ(g.regionG, vp.region);
  EXPECT_EQ(cap.takeConsole(), "");
}

TEST_F(ContextBinding, DiffMainRebindsOnlyForAnotherMain) {
  SetMain(vp.context.addr());
  const Viewport other = makeViewport(arena);
  // Same Main, other scene and window: nothing but the context changes.
  auto records = recordsOf(other);
  // The Main alone decides: with it unchanged, the new scene, window and screen are not taken over
  // although the context pointer is.
  records.main = vp.main;
  const auto sameMain = contextWith(records);
  EXPECT_EQ(iDiffMain(sameMain.addr()), 0);
  EXPECT_EQ(g.contextG, sameMain);
  EXPECT_EQ(g.sceneG, vp.scene);
  EXPECT_EQ(g.regionG, vp.region);

  // Another Main gives 1, and the other records, the region included, follow the new context.
  EXPECT_EQ(iDiffMain(other.context.addr()), 1);
  EXPECT_EQ(g.mainG, other.main);
  EXPECT_EQ(g.sceneG, other.scene);
  EXPECT_EQ(g.viewLayerG, other.viewLayer);
  EXPECT_EQ(g.regionG, other.region);

  // Taken directly: a windowless context clears the window and view layer.
  EXPECT_EQ(iDiffMain(contextWith({.main = vp.main, .scene = vp.scene, .screen = vp.screen}).addr()), 1);
  EXPECT_FALSE(g.windowG);
  EXPECT_FALSE(g.viewLayerG);
}

TEST_F(ContextBinding, DiffSceneFirstBinding) {
  const auto windowless = contextWith({.main = vp.main, .scene = vp.scene, .screen = vp.screen});
  // 0 is also the answer to a first binding without a window, so it does not mean that nothing was
  // stored: the scene, Main and region are bound.
  EXPECT_EQ(iDiffScene(windowless.addr()), 0);
  EXPECT_EQ(g.sceneG, vp.scene);
  EXPECT_EQ(g.mainG, vp.main);
  EXPECT_EQ(g.regionG, vp.region);
  EXPECT_FALSE(g.viewLayerG);

  // Makes the next call a first binding again, this time with a window, which gives -1 and binds
  // the view layer too.
  currentContextG = {};
  EXPECT_EQ(iDiffScene(vp.context.addr()), -1);
  EXPECT_EQ(g.windowG, vp.window);
  EXPECT_EQ(g.viewLayerG, vp.viewLayer);
}

TEST_F(ContextBinding, DiffSceneRebindsOnlyForAnotherScene) {
  EXPECT_EQ(iDiffScene(vp.context.addr()), -1);
  EXPECT_EQ(iDiffScene(vp.context.addr()), 0);
  // A null scene counts as no change, so the bound scene stays.
  EXPECT_EQ(iDiffScene(contextWith({.main = vp.main, .window = vp.window}).addr()), 0);  // null scene
  EXPECT_EQ(g.sceneG, vp.scene);

  const Viewport other = makeViewport(arena);
  EXPECT_EQ(iDiffScene(other.context.addr()), 1);
  EXPECT_EQ(g.sceneG, other.scene);
  EXPECT_EQ(g.mainG, other.main);
  EXPECT_EQ(g.viewLayerG, other.viewLayer);
  EXPECT_EQ(g.regionG, other.region);
}

TEST(FileVersion, ReturnsBothNumbersWidenedWithSign) {
  HostArena arena;
  const auto main = makeMain(arena, 280, -3);
  const auto context = makeContext(arena, {.main = main});
  // Receives three addresses: the start of the numbers, their end and the end of the storage. Two
  // 32-bit numbers put the end 8 bytes after the start.
  std::uint64_t slot[3] = {};
  // The result is the slot itself. The storage behind it passes to the caller, which is why the
  // test frees it at the end.
  EXPECT_EQ(bl版本(slot, context.addr()), slot);
  const auto* first = reinterpret_cast<const std::int32_t*>(slot[0]);
  ASSERT_EQ(slot[1] - slot[0], 2 * sizeof(std::int32_t));
  EXPECT_EQ(slot[2], slot[1]);
  EXPECT_EQ(first[0], 280);
  // A negative number must keep its sign when widened, not turn into a large positive one.
  EXPECT_EQ(first[1], -3);
  ::operator delete(const_cast<std::int32_t*>(first));
}

}  // namespace
}  // namespace sl
