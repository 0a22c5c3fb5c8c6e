// The node-editor overlay: which regions a load finds, and the mark lines of
// the region being drawn.
#include <gtest/gtest.h>

#include <cstring>

#include "exports/exports.h"
#include "overlay/node_overlay.h"
#include "support/view_builders.h"
#include "tests/overlay/overlay_expect.h"
#include "tests/support/capture.h"

namespace sl::overlay {
namespace {
using namespace hostbuild;

class NodeEditors : public test::FreshOverlayState {
 protected:
  HostArena arena;
  Ref<host::bScreen> screen = makeDataBlock<host::bScreen>(arena, u8"Nodes");
  Ref<host::bNodeTree> addonTree = makeNodeTree(arena, u8"Tree", u8"velmor_nodes");

  // A node editor showing tree as treeType, with a header region before its
  // window region.
  Ref<host::ARegion> addEditor(std::u8string_view treeType, Ref<host::bNodeTree> tree) {
    const auto area = addArea(arena, screen, kSpaceNode);
    addNodeSpace(arena, area, treeType, tree);
    addRegion(arena, area, 1);
    return addRegion(arena, area, kRegionWindow);
  }
  Ref<host::bContext> contextFor(Ref<host::ARegion> region) {
    return makeContext(arena, {.screen = screen, .region = region});
  }
};

TEST_F(NodeEditors, EveryEditorShowingTheAddonsTreeHasAnEntry) {
  const auto first = addEditor(u8"velmor_nodes", addonTree);
  addEditor(u8"ShaderNodeTree", makeNodeTree(arena, u8"Shader", u8"ShaderNodeTree"));
  addEditor(u8"velmor_nodes", Ref<host::bNodeTree>());  // no tree shown
  addEditor(u8"velmor_nodes", makeNodeTree(arena, u8"Odd", u8"ShaderNodeTree"));
  const auto second = addEditor(u8"velmor_nodes", addonTree);
  addRegion(arena, addArea(arena, screen, kSpaceView3D), kRegionWindow);

  Δ载入v2dLIB(contextFor(first).addr(), 0);
  ASSERT_EQ(nodeOverlayG.regions.size(), 2u);
  EXPECT_EQ(nodeOverlayG.regions.at(first.addr()).tree, addonTree.addr());
  EXPECT_EQ(nodeOverlayG.regions.at(second.addr()).tree, addonTree.addr());
  EXPECT_EQ(nodeOverlayG.firstRegion, first);
  EXPECT_EQ(nodeOverlayG.firstView2d, first.addr() + host::fields::ARegion::v2d.offset());

  // Loaded: without reload nothing changes, with reload the map is rebuilt.
  nodeOverlayG.regions[first.addr()].marks[1] = {1, 1, 0};
  Δ载入v2dLIB(contextFor(first).addr(), 0);
  EXPECT_EQ(nodeOverlayG.regions.at(first.addr()).marks.size(), 1u);
  Δ载入v2dLIB(contextFor(first).addr(), 1);
  EXPECT_TRUE(nodeOverlayG.regions.at(first.addr()).marks.empty());

  std::int32_t count = -5;
  std::int32_t lines[12] = {};
  下上一一画2d(contextFor(first).addr(), &count, lines);
  EXPECT_EQ(count, 0);
  下上一一画2d(contextFor(first).addr(), &count, nullptr);  // no buffer: count not written
}

TEST_F(NodeEditors, AScreenlessContextIsReported) {
  sl::test::Capture cap;
  Δ载入v2dLIB(makeContext(arena, {}).addr(), 1);
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_NE(cap.boxes()[0].body.find("screen 二二 Ψ0"), std::string::npos);
  EXPECT_TRUE(nodeOverlayG.regions.empty());
}

TEST_F(NodeEditors, ALoopingSpaceListEndsTheWalk) {
  sl::test::Capture cap;
  const auto area = addArea(arena, screen, kSpaceNode);
  const auto space = addNodeSpace(arena, area, u8"velmor_nodes", addonTree);
  const auto region = addRegion(arena, area, kRegionWindow);
  const addr_t self = space.addr();
  std::memcpy(reinterpret_cast<void*>(space.addr()), &self, sizeof self);  // the space's next link: itself
  Δ载入v2dLIB(contextFor(region).addr(), 1);
  EXPECT_EQ(nodeOverlayG.regions.size(), 1u);
  EXPECT_NE(cap.takeConsole().find("★★★ListBase"), std::string::npos);
}

TEST_F(NodeEditors, MarksBecomeLinesInRegionPixels) {
  const auto region = addEditor(u8"velmor_nodes", addonTree);
  // View x 0..100 over pixels 10..210, view y -50..50 over pixels 0..100.
  setView2D(region, {0, 100, -50, 50}, {10, 210, 0, 100});
  loadNodeRegions(nodeOverlayG, contextFor(region), true);
  NodeRegion& entry = nodeOverlayG.regions.at(region.addr());
  entry.marks[7] = {25, 10, 0};
  entry.marks[8] = {0, 0, 0};  // empty: clears the next line without taking it

  MarkLine lines[2];
  for (MarkLine& l : lines) l = {3, 3, {4, 4}, 3, 3, {4, 4}, 0, 0, 0, 0};
  const std::int32_t n = writeMarkLines(nodeOverlayG, region, {0.0f, 1.0f, 1.0f, 1.0f}, lines);
  ASSERT_EQ(n, 1);
  // The line at the drawn mark; what the empty mark cleared depends on the
  // map's order, so find the drawn line.
  const MarkLine& line = lines[0].drawn == 1 ? lines[0] : lines[1];
  EXPECT_EQ(line.x0, 60);
  EXPECT_EQ(line.y0, 60);
  EXPECT_EQ(line.x1, 60);
  EXPECT_EQ(line.y1, 100);
  EXPECT_EQ(line.unused0[0], 4);
  EXPECT_EQ(line.r, 0);
  EXPECT_EQ(line.g, 1);
  EXPECT_EQ(line.b, 1);

  // Another region has no marks.
  EXPECT_EQ(writeMarkLines(nodeOverlayG, addEditor(u8"velmor_nodes", addonTree), {}, lines), 0);
}

TEST_F(NodeEditors, PixelsOutsideTheIntRangeTakeTheLowestInt) {
  const auto region = addEditor(u8"velmor_nodes", addonTree);
  setView2D(region, {0, 2, 0, 0}, {0, 100, 0, 100});
  const Ref<host::View2D> v2d = region.sub(host::fields::ARegion::v2d);
  EXPECT_EQ(viewToRegionX(v2d, 5e9f), INT32_MIN);  // far beyond the range
  EXPECT_EQ(viewToRegionY(v2d, 5), INT32_MIN);     // a zero-height view: infinite
  EXPECT_EQ(viewToRegionY(v2d, 0), INT32_MIN);     // 0 / 0
  EXPECT_EQ(viewToRegionX(v2d, -0.15f), -7);       // -7.5 truncated toward zero
}

}  // namespace
}  // namespace sl::overlay
