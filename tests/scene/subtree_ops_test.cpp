// Subtree queries and operations: the records handed over, child counts,
// hiding and showing through the add-on's properties, unhiding and
// selecting through the host's flags, the redraw tag and the legacy list.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/host_values.h"
#include "scene/subtree_ops.h"
#include "tests/scene/scene_fixture.h"

namespace sl::test {
namespace {
namespace F = host::fields;
using testing::ElementsAre;
using testing::HasSubstr;

// root -> a -> a1 and root -> b in the first scene.
class Subtree : public SceneTest {
 protected:
  Object root = add(u8"root");
  Object a = add(u8"a", root);
  Object b = add(u8"b", root);
  Object a1 = add(u8"a1", a);

  bool selected(Object o) const { return baseIn(o).get(F::Base::flag) & host::kBaseSelected; }
  char restrictOf(Object o) const { return o.get(F::Object::restrictflag); }
};

TEST_F(Subtree, PushChildGivesThePreOrderOrTheFirstLevel) {
  凷o(context());
  const Pushed deep = pushChild(root, true);
  EXPECT_THAT(selves(deep.records), ElementsAre(a.addr(), a1.addr(), b.addr()));
  EXPECT_EQ(deep.records[0].ΨVpare, scene::addressOf(*entry(a)));
  EXPECT_EQ(deep.records[1].base, baseIn(a1).addr());
  EXPECT_EQ(deep.reserved, 5 * cache.Mo父VpareG.size());
  EXPECT_THAT(selves(pushChild(root, false).records), ElementsAre(a.addr(), b.addr()));

  const Pushed uncached = pushChild(b, true);
  EXPECT_TRUE(uncached.records.empty());
  EXPECT_EQ(uncached.reserved, 10u);  // two entries: root and a
  EXPECT_TRUE(pushChild(Object(), true).records.empty());
}

TEST_F(Subtree, ChildCountsCountEveryBaseAndTheVisibleOnes) {
  const Object c = add(u8"c", root);
  c.set(F::Object::restrictflag, host::kRestrictViewport);
  hostbuild::addBase(arena, file.scenes[1].layer, b);  // linked into the second scene too
  std::int32_t counts[2] = {-1, -1};
  显子数(root.addr(), context(), 0, counts);
  EXPECT_EQ(counts[0], 4);
  EXPECT_EQ(counts[1], 3);

  std::int32_t untouched[2] = {-1, -1};
  显子数(0, context(), 0, untouched);
  显子数(root.addr(), 0, 0, untouched);
  EXPECT_EQ(untouched[0], -1);
  EXPECT_EQ(cap.boxes().size(), 2u);
}

// A base list that runs back into itself: every child is counted once,
// wherever the loop closes.
TEST_F(Subtree, ALoopingBaseListCountsEveryChildOnce) {
  const std::vector<hostbuild::Ref<host::Base>> bases{baseIn(root), baseIn(a), baseIn(b), baseIn(a1)};
  for (std::size_t loopTo = 0; loopTo < bases.size(); ++loopTo) {
    SCOPED_TRACE(loopTo);
    bases.back().set(F::Base::next, bases[loopTo].addr());
    std::int32_t counts[2] = {-1, -1};
    显子数(root.addr(), context(), 0, counts);
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 2);
    EXPECT_THAT(cap.takeConsole(), HasSubstr("ListBase 成环: 读了 4 个元素后停止"));
  }
}

struct VisibilityCase {
  std::int32_t mode;
  std::int32_t before;
  std::int32_t after;
  std::int32_t tag;
};

TEST_F(Subtree, ShowAndHideTagOnlyAChange) {
  const VisibilityCase cases[] = {{1, 1, 0, 1}, {1, 0, 0, 0}, {0, 0, 1, 1}, {0, 1, 1, 0}, {7, 0, 1, 1}};
  for (const auto& c : cases) {
    const Object o = add(u8"o");
    const hostbuild::IdProps props(arena, o);
    const auto hidden = props.addInt(u8"ip隐显o", c.before);
    const auto tag = props.addInt(u8"ip仌tago", 0);
    隐显o属性(o.addr(), context(), c.mode, 0, 1);
    EXPECT_EQ(hidden.get(F::IDProperty::data_val), c.after) << c.mode << " " << c.before;
    EXPECT_EQ(tag.get(F::IDProperty::data_val), c.tag) << c.mode << " " << c.before;
  }
}

TEST_F(Subtree, HidingASubtreeReachesEveryDescendant) {
  std::vector<host::Ref<host::IDProperty>> hidden;
  for (const Object o : {root, a, b, a1}) hidden.push_back(hostbuild::IdProps(arena, o).addInt(u8"ip隐显o", 0));
  凷o(context());
  隐显o属性(root.addr(), context(), 0, 1, 0);
  EXPECT_EQ(hidden[0].get(F::IDProperty::data_val), 0);  // not self
  for (std::size_t i = 1; i < hidden.size(); ++i) EXPECT_EQ(hidden[i].get(F::IDProperty::data_val), 1) << i;
}

TEST_F(Subtree, SelectSkipsARestrictedChildButGoesBelowIt) {
  a.set(F::Object::restrictflag, host::kRestrictSelect);
  凷o(context());
  Θ(root.addr(), context(), 1, 0, 0, 0, 0);
  EXPECT_FALSE(selected(root));
  EXPECT_FALSE(selected(a));
  EXPECT_TRUE(selected(a1));
  EXPECT_TRUE(selected(b));
  EXPECT_EQ(b.get(F::Object::base_flag), baseIn(b).get(F::Base::flag));
  EXPECT_THAT(cap.takeConsole(), HasSubstr("Vpare父第一层旧_.size()= 2\n"));
}

TEST_F(Subtree, UnhideAndRenderUnhide) {
  constexpr char kAll = host::kRestrictViewport | host::kRestrictSelect | host::kRestrictRender;
  baseIn(a).set(F::Base::flag, std::int16_t{0x30});
  a.set(F::Object::restrictflag, kAll);
  b.set(F::Object::restrictflag, host::kRestrictViewport);  // render bit clear
  凷o(context());
  Θ(root.addr(), context(), 1, 0, 0, 1, 0);  // render unhide
  EXPECT_EQ(restrictOf(a), host::kRestrictRender);
  EXPECT_EQ(a.get(F::Object::flag), 0x30);
  EXPECT_EQ(restrictOf(b), host::kRestrictViewport);

  Θ(b.addr(), context(), 0, 1, 1, 0, 0);  // unhide itself
  EXPECT_EQ(restrictOf(b), 0);
}

struct RedrawCase {
  std::int16_t before;
  std::int16_t after;
  bool drawrctCleared;
};

TEST_F(Subtree, RedrawTagLeavesARegionBeingDrawnAlone) {
  if (!F::ARegion::do_draw.present()) GTEST_SKIP() << "the region keeps its redraw flags in runtime data from 4.5 on";
  // A 3D view without a main region comes first and is marked for refresh.
  const auto screen = hostbuild::makeDataBlock<host::bScreen>(arena, u8"Two");
  const auto empty = hostbuild::addArea(arena, screen, host::kSpaceView3D);
  const auto area = hostbuild::addArea(arena, screen, host::kSpaceView3D);
  hostbuild::addRegion(arena, area, 2);
  const auto region = hostbuild::addRegion(arena, area, host::kRegionWindow);
  const auto c = hostbuild::makeContext(arena, {.main = file.main, .scene = file.scenes[0].scene, .screen = screen});
  const RedrawCase cases[] = {{0, 1, true}, {0b0110, 0b0001, true}, {0b10000, 0b10001, true}, {0b1010, 0b1010, false}};
  for (const auto& rc : cases) {
    region.set(F::ARegion::do_draw, rc.before);
    region.ptr(F::ARegion::drawrct)[0] = 7;
    UnlinkO(c.addr());
    EXPECT_EQ(region.get(F::ARegion::do_draw), rc.after) << rc.before;
    EXPECT_EQ(region.ptr(F::ARegion::drawrct)[0], rc.drawrctCleared ? 0 : 7) << rc.before;
  }
  EXPECT_EQ(empty.get(F::ScrArea::do_refresh), 1);
}

TEST_F(Subtree, UnlinkTakesTheFirstLegacyBaseOut) {
  const auto s = file.scenes[0].scene;
  const auto first = hostbuild::addLegacyBase(arena, s, a);
  const auto second = hostbuild::addLegacyBase(arena, s, b);
  UnlinkO(context());
  EXPECT_EQ(s.get(F::Scene::base).first, second.addr());
  EXPECT_EQ(s.get(F::Scene::base).last, second.addr());
  EXPECT_EQ(second.get(F::Base::prev), 0u);
  EXPECT_EQ(first.get(F::Base::object), a.addr());  // not freed
  UnlinkO(context());
  UnlinkO(context());  // an empty list only tags the redraw
  EXPECT_EQ(s.get(F::Scene::base).first, 0u);
  EXPECT_EQ(s.get(F::Scene::base).last, 0u);
  if (F::ARegion::do_draw.present()) {
    EXPECT_EQ(file.region.get(F::ARegion::do_draw), host::kRegionDraw);
  }
}

// A context without a scene: what needs the scene's bases is left out with a
// console line, the redraw tag still runs, and no box is shown.
TEST_F(Subtree, WithoutASceneOnlyTheRedrawRuns) {
  const auto sceneless =
      hostbuild::makeContext(arena, {.main = file.main, .window = file.window, .screen = file.screen});
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* console;
  };
  const Case cases[] = {
      {"Θ, redraw only", [&] { Θ(root.addr(), sceneless.addr(), 0, 0, 0, 0, 1); }, ""},
      {"Θ, select with its children", [&] { Θ(root.addr(), sceneless.addr(), 1, 1, 0, 0, 1); },
       " 》》Θ ,★ scene 二二 Ψ0\n"},
      {"Θ, unhide itself", [&] { Θ(b.addr(), sceneless.addr(), 0, 1, 1, 0, 1); }, " 》》Θ ,★ scene 二二 Ψ0\n"},
      {"LinkO", [&] { LinkO(sceneless.addr(), a.addr(), 0); }, "★ 罒Map Mt.empty()= 1\n"},
      {"LinkO, skipping the map", [&] { LinkO(sceneless.addr(), a.addr(), 1); }, ""},
  };
  b.set(F::Object::restrictflag, host::kRestrictViewport);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // From 4.5 on the host keeps the redraw flags where the library does
    // not write.
    const bool tagged = F::ARegion::do_draw.present();
    if (tagged) file.region.set(F::ARegion::do_draw, std::int16_t{0});
    c.call();
    if (tagged) {
      EXPECT_EQ(file.region.get(F::ARegion::do_draw), host::kRegionDraw);
    }
    EXPECT_EQ(cap.takeConsole(), c.console);
    EXPECT_TRUE(cap.boxes().empty());
    EXPECT_FALSE(selected(root));
    EXPECT_EQ(restrictOf(b), host::kRestrictViewport);
    EXPECT_TRUE(cache.Mo物baceG.empty());
    EXPECT_TRUE(cache.Mo父VpareG.empty());
  }
}

TEST_F(Subtree, LinkNotesTheSceneAndReportsANullObject) {
  LinkO(context(), a.addr(), 0);
  EXPECT_EQ(cap.takeConsole(), "★ 罒Map Mt.empty()= 1\n");
  EXPECT_TRUE(cache.Mo物baceG.contains(scene(0)));
  LinkO(context(), 0, 0);
  ASSERT_EQ(cap.boxes().size(), 1u);
  EXPECT_THAT(cap.boxes()[0].body, HasSubstr("o 二二 Ψ0"));
  outline_delete_hierarchy(0, scene(0), baseIn(root).addr());
  outline_delete_hierarchy(0, scene(0), 0);
  卩泄漏();
  隐显o();
}

// outline_delete_hierarchy's walk meets the bases whose objects descend from
// the base's object, each once, in list order: a long chain, a wide fan and a
// parent cycle beside the subtree, each in one pass over the bases.
class HierarchyWalk : public SceneTest {
 protected:
  std::vector<host::addr_t> walk(Object from) {
    return scene::walkBasesBelow(file.scenes[0].scene, baseIn(from));
  }
  // The objects' bases, found in one pass over the list.
  std::vector<host::addr_t> basesOf(const std::vector<Object>& objects) {
    std::unordered_map<host::addr_t, host::addr_t> baseOf;
    host::forEachInList<host::Base>(file.scenes[0].layer.get(F::ViewLayer::object_bases),
                                    [&](host::Ref<host::Base> base) { baseOf[base.get(F::Base::object)] = base.addr(); });
    std::vector<host::addr_t> out;
    for (const Object o : objects) out.push_back(baseOf.at(o.addr()));
    return out;
  }
  Object named(const char* prefix, std::size_t i, Object parent) {
    std::string name(prefix);
    name += std::to_string(i);
    return add(std::u8string(name.begin(), name.end()), parent);
  }
};

TEST_F(HierarchyWalk, ChainOfThreeThousand) {
  std::vector<Object> chain{add(u8"c")};
  for (std::size_t i = 1; i < 3000; ++i) chain.push_back(named("c", i, chain.back()));
  EXPECT_EQ(walk(chain[0]), basesOf({chain.begin() + 1, chain.end()}));
  EXPECT_EQ(walk(chain[2990]), basesOf({chain.begin() + 2991, chain.end()}));
  EXPECT_TRUE(walk(chain.back()).empty());
  EXPECT_EQ(cap.takeConsole(), "");
}

TEST_F(HierarchyWalk, ParentOfThirtyThousand) {
  const Object parent = add(u8"p");
  const Object other = add(u8"o");
  std::vector<Object> children;
  for (std::size_t i = 0; i < 30000; ++i) children.push_back(named("k", i, i % 2 == 0 ? parent : other));
  std::vector<Object> even;
  for (std::size_t i = 0; i < children.size(); i += 2) even.push_back(children[i]);
  EXPECT_EQ(walk(parent), basesOf(even));
}

TEST_F(HierarchyWalk, CycleBesideTheSubtreeIsReportedOnce) {
  const Object top = add(u8"t");
  const Object x = add(u8"x", top);
  const Object y = add(u8"y", x);
  const Object p = add(u8"p");
  const Object q = add(u8"q", p);
  p.set(F::Object::parent, q.addr());  // p and q are each other's parent
  const Object r = add(u8"r", q);
  const Object z = add(u8"z", y);
  EXPECT_EQ(walk(top), basesOf({x, y, z}));
  EXPECT_EQ(cap.takeConsole(), "★★ 父子层级有环, 已跳过 · outline_delete_hierarchy\n");
  EXPECT_EQ(walk(p), basesOf({q, r}));  // p itself is not walked again
  cap.clear();
  outline_delete_hierarchy(0, scene(0), baseIn(top).addr());
  EXPECT_EQ(top.get(F::Object::parent), 0u);
}

}  // namespace
}  // namespace sl::test
