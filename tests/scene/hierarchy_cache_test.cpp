// The hierarchy cache: what a build records, how it is extended, pruned,
// checked and discarded, and that damaged parent links end every walk.
#include <gmock/gmock.h>

#include "scene/hierarchy_build.h"
#include "scene/hierarchy_check.h"
#include "scene/scene_lists.h"
#include "tests/scene/scene_fixture.h"

namespace sl::test {
namespace {
namespace F = host::fields;
using testing::ElementsAre;
using testing::HasSubstr;

// root -> a -> a1 -> a11 and root -> b in the first scene; top -> kid in the
// second.
class Hierarchy : public SceneTest {
 protected:
  // The order of these members is the order in which the objects and their bases are made. The
  // tests rely on it when they expect a before b, and a parent must exist before its child.
  Object root = add(u8"root");
  Object a = add(u8"a", root);
  Object b = add(u8"b", root);
  Object a1 = add(u8"a1", a);
  Object a11 = add(u8"a11", a1);
  Object top = add(u8"top", {}, 1);
  Object kid = add(u8"kid", top, 1);

  // Finds the record for child in parent's entry by address. The parent must have an entry with at
  // least one record, because the first one is returned after a failed search.
  const scene::pare& recordOf(Object parent, Object child) {
    const auto* v = entry(parent);
    EXPECT_NE(v, nullptr);
    for (const auto& r : *v) {
      if (r.oSelf == child.addr()) return r;
    }
    ADD_FAILURE() << "no record";
    return v->front();
  }
};

TEST_F(Hierarchy, BuildRecordsChildrenInBaseOrderLinkedDownward) {
  凷o(context());
  EXPECT_EQ(cache.Mo父VpareG.size(), 4u);  // root, a, a1, top
  EXPECT_THAT(selvesOf(root), ElementsAre(a.addr(), b.addr()));
  EXPECT_THAT(selvesOf(a), ElementsAre(a1.addr()));
  EXPECT_THAT(selvesOf(top), ElementsAre(kid.addr()));
  for (const auto& r : *entry(root)) {
    EXPECT_EQ(r.oP, root.addr());
    EXPECT_EQ(r.base, baseIn(Object(r.oSelf)).addr());
  }
  // The base comes from the scene that holds the object, here the second one.
  EXPECT_EQ(recordOf(top, kid).base, baseIn(kid, 1).addr());
  // A child with children of its own links to its entry.
  EXPECT_EQ(recordOf(root, a).ΨVpare, scene::addressOf(*entry(a)));
  EXPECT_EQ(recordOf(a, a1).ΨVpare, scene::addressOf(*entry(a1)));
  // b has no children, so it has no entry and its link is 0.
  EXPECT_EQ(recordOf(root, b).ΨVpare, 0u);
  EXPECT_EQ(currentContextG.viewLayerG, file.scenes[0].layer);

  // A second build with the same context adds nothing.
  凷o(context());
  // Four parents as before, and the sizes below show that no record was entered twice.
  EXPECT_EQ(cache.Mo父VpareG.size(), 4u);
  EXPECT_EQ(entry(root)->size(), 2u);
  EXPECT_EQ(entry(a)->size(), 1u);
}

TEST_F(Hierarchy, AnotherMainEmptiesTheChildrenMapAndBuildsFromTheNewFile) {
  凷o(context());
  hostbuild::SceneFile other = hostbuild::makeSceneFile(arena, 1);
  const Object parent = hostbuild::addObject(arena, other.scenes[0].layer, u8"p");
  hostbuild::addObject(arena, other.scenes[0].layer, u8"c", parent);
  凷o(other.context.addr());
  // The new file has one parent, p, and one scene, so both maps must shrink to one item; anything
  // left from the old file would raise these counts.
  EXPECT_EQ(cache.Mo父VpareG.size(), 1u);
  EXPECT_EQ(entry(parent)->size(), 1u);
  EXPECT_EQ(cache.Mo物baceG.size(), 1u);
  EXPECT_EQ(currentContextG.mainG, other.main);
}

TEST_F(Hierarchy, BaseSearchTakesAForeignBaseAndCachesIt) {
  SetMain(context());
  const Object elsewhere = add(u8"elsewhere", {}, 1);
  // The object lives in the second scene but is looked up for the first. The base found elsewhere
  // is stored under the scene that was asked for.
  const auto base = scene::baseSearch(cache, elsewhere.addr(), file.scenes[0].scene);
  EXPECT_EQ(base, baseIn(elsewhere, 1).addr());
  EXPECT_EQ(cache.Mo物baceG[scene(0)][elsewhere.addr()], base);
  // An object without any base is cached as looked up and not found.
  const Object nowhere = hostbuild::makeEmptyObject(arena, u8"nowhere");
  EXPECT_EQ(scene::baseSearch(cache, nowhere.addr(), file.scenes[0].scene), 0u);
  // The test uses contains because the index operator would itself create the missing item and
  // hide a failure.
  EXPECT_TRUE(cache.Mo物baceG[scene(0)].contains(nowhere.addr()));
}

TEST_F(Hierarchy, TakingOutAnOnlyChildKeepsTheParentsEntryAndDropsItsOwn) {
  凷o(context());
  // a1 is the only child of a and the parent of a11. Its record leaves the entry of a, which stays
  // but is empty, and its own entry goes.
  一1o(a1.addr(), scene(0));
  ASSERT_NE(entry(a), nullptr);
  EXPECT_TRUE(entry(a)->empty());
  EXPECT_EQ(entry(a1), nullptr);
}

TEST_F(Hierarchy, TakingOutAReparentedObjectLeavesNoLinkIntoItsEntry) {
  凷o(context());
  // The cache still lists a1 under a while the object now names b, so the removal cannot find the
  // old record by way of the parent.
  a1.set(F::Object::parent, b.addr());  // re-parented behind the cache's back
  一1o(a1.addr(), scene(0));
  EXPECT_EQ(entry(a1), nullptr);
  // The old parent's record stays, without its link; walks below are sound.
  EXPECT_EQ(recordOf(a, a1).ΨVpare, 0u);
  // The walk goes depth first: a, then a1 below it, then b. It does not reach a11, since the link
  // from a1 has been cleared.
  EXPECT_THAT(selves(pushChild(root, true).records), ElementsAre(a.addr(), a1.addr(), b.addr()));
}

TEST_F(Hierarchy, CheckRebuildsForANullObjectAndEntersAnUncachedOne) {
  // A null context gives 0 and builds nothing. The results checked here are 0 also for a first
  // build, 2 when the object is in the cache or has just been entered, and -1 after a rebuild.
  EXPECT_EQ(i凷空o(0, root.addr()), 0);
  EXPECT_EQ(i凷空o(context(), root.addr()), 0);  // the first check builds
  EXPECT_EQ(cache.Mo父VpareG.size(), 4u);
  cap.clear();

  // With a filled cache a null object leads to a rebuild; the message shows 0 because no invalid
  // object was found.
  EXPECT_EQ(i凷空o(context(), 0), -1);
  EXPECT_THAT(cap.takeConsole(), HasSubstr("要RefillChild·◆ 〔b有无效物 =0〕 ----------------行:"));
  EXPECT_EQ(cache.Mo父VpareG.size(), 4u);

  // Added after the build, so the cache does not know it; the check enters it under b without a
  // rebuild and therefore without a message.
  const Object late = add(u8"late", b);
  EXPECT_EQ(i凷空o(context(), late.addr()), 2);
  EXPECT_THAT(selvesOf(b), ElementsAre(late.addr()));
  EXPECT_EQ(i凷空o(context(), root.addr()), 2);
  EXPECT_EQ(cap.takeConsole(), "");
}

TEST_F(Hierarchy, CheckFindsADeadObjectBelowAndRebuilds) {
  凷o(context());
  EXPECT_EQ(iΔ有无效物pare(root.addr()), 0);
  // a11 lies three levels below root, so the check has to follow the links down to find it. A user
  // count of 0 marks it as dead.
  host::idOf(a11).set(F::ID::us, 0);  // freed by the host
  EXPECT_EQ(iΔ有无效物pare(root.addr()), 1);
  EXPECT_EQ(i凷空o(context(), root.addr()), -1);
  EXPECT_THAT(cap.takeConsole(), HasSubstr("〔b有无效物 =1〕"));
}

TEST_F(Hierarchy, CheckInOneSceneFillsAnUnknownSceneThenEntersObjects) {
  EXPECT_EQ(i凷空1场o(0, root.addr()), 0);
  // The first call for a scene fills its bases and the hierarchy and gives 0; the same call then
  // finds everything in place and gives 2.
  EXPECT_EQ(i凷空1场o(scene(0), root.addr()), 0);
  EXPECT_THAT(selvesOf(root), ElementsAre(a.addr(), b.addr()));
  EXPECT_EQ(cache.Mo物baceG[scene(0)][a.addr()], baseIn(a).addr());
  EXPECT_EQ(i凷空1场o(scene(0), root.addr()), 2);
  const Object late = add(u8"late", b);
  // late has a child before it is checked, so entering it must also create its own entry and link
  // the record under b to it.
  add(u8"later", late);
  EXPECT_EQ(i凷空1场o(scene(0), late.addr()), 2);
  EXPECT_EQ(recordOf(b, late).ΨVpare, scene::addressOf(*entry(late)));
  EXPECT_EQ(i凷空1场o(scene(0), 0), -1);
}

TEST_F(Hierarchy, EnterAndLinkExtendTheCache) {
  十1o(root.addr(), context());  // an empty cache is built instead
  EXPECT_EQ(cache.Mo父VpareG.size(), 4u);
  const Object late = add(u8"late", b);
  const Object later = add(u8"later", late);
  十1o(late.addr(), context());
  EXPECT_THAT(selvesOf(late), ElementsAre(later.addr()));
  // Entering late makes its entry but leaves the record under b without a link.
  EXPECT_EQ(recordOf(b, late).ΨVpare, 0u);
  // The call names the child: it is the record of its parent, late, that gets linked, and only
  // then does a walk from b reach later.
  链1o(later.addr(), context());
  EXPECT_EQ(recordOf(b, late).ΨVpare, scene::addressOf(*entry(late)));
  EXPECT_THAT(selves(pushChild(b, true).records), ElementsAre(late.addr(), later.addr()));
}

TEST_F(Hierarchy, SceneBaseFillReplacesOrKeepsItems) {
  SetMain(context());
  // A planted 0 stands for an item already present, wrong on purpose, to show which mode
  // overwrites it.
  cache.Mo物baceG[scene(0)][a.addr()] = 0;
  // Mode 0 adds only what is missing: the planted 0 stays and b gets its base. Mode 1 below
  // replaces the 0 as well.
  凷Base(context(), 0);
  EXPECT_EQ(cache.Mo物baceG[scene(0)][a.addr()], 0u);
  EXPECT_EQ(cache.Mo物baceG[scene(0)][b.addr()], baseIn(b).addr());
  凷Base(context(), 1);
  EXPECT_EQ(cache.Mo物baceG[scene(0)][a.addr()], baseIn(a).addr());
  EXPECT_EQ(cache.Mo物baceG[scene(1)][kid.addr()], baseIn(kid, 1).addr());

  cache.Mo物baceG.clear();
  // With the base map empty the check says so on the console and fills it again.
  Δ检查重填Mo物baceG(a.addr(), context());
  EXPECT_THAT(cap.takeConsole(), HasSubstr("★ 罒Map Mt.empty()= 1\n"));
  EXPECT_EQ(cache.Mo物baceG[scene(0)][a.addr()], baseIn(a).addr());
}

TEST_F(Hierarchy, DiscardPrintsTheEntryCountAndEmptiesBothMaps) {
  ΔΔ灬父子层级SLIB();
  EXPECT_EQ(cap.takeConsole(), "ΔΔ灬父子层级SLIB  size=0  \n");
  凷o(context());
  ΔΔ灬父子层级SLIB();
  // The size is the number of parents, taken before the maps are emptied: root, a, a1 and top.
  EXPECT_EQ(cap.takeConsole(), "ΔΔ灬父子层级SLIB  size=4  \n");
  EXPECT_TRUE(cache.Mo父VpareG.empty());
  EXPECT_TRUE(cache.Mo物baceG.empty());
  // The handle is the address of the map object, so it stays the same when the contents are
  // discarded.
  EXPECT_EQ(Mo父VpareG巜(), reinterpret_cast<std::uint64_t>(&cache.Mo父VpareG));
}

TEST_F(Hierarchy, DefaultViewLayerSkipsRenderLayersAndNeedsOne) {
  const auto s = file.scenes[1].scene;
  // The first layer is flagged for rendering, so the search has to go on to the second.
  file.scenes[1].layer.set(F::ViewLayer::flag, host::kViewLayerRender);
  const auto second = hostbuild::addViewLayer(arena, s, u8"second");
  EXPECT_EQ(scene::defaultViewLayer(s), second);
  second.set(F::ViewLayer::flag, host::kViewLayerRender);
  // When every layer is flagged, the first one is taken after all.
  EXPECT_EQ(scene::defaultViewLayer(s), file.scenes[1].layer);

  const auto bare = hostbuild::addScene(arena, file.main, u8"bare");
  testing::internal::CaptureStderr();
  // A scene without layers gives null and reports the failed condition on stderr, which is why
  // stderr is captured around the call.
  EXPECT_FALSE(scene::defaultViewLayer(bare));
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              HasSubstr(", BKE_view_layer_default_view(), at 'scene->view_layers.first'\n"));
}

// One row of field values and the expected verdict; the order of the members is the order in the
// table.
struct SanityCase {
  std::int32_t us;
  std::int16_t type;
  std::int32_t mode;
  char restrict;
  std::int32_t passes;
};

TEST_F(Hierarchy, SanityTestBounds) {
  // Each pair straddles a limit: user count 1 passes and 0 fails, type 30 and 31, mode 100 and
  // 101, restriction 20 and 21. Where char is signed, 200 is stored as -56, which lies below the
  // upper limit and passes.
  const SanityCase cases[] = {
      {1, 0, 0, 0, 1},   {0, 0, 0, 0, 0},   {-1, 0, 0, 0, 0},  {1, 30, 0, 0, 1},           {1, 31, 0, 0, 0},
      {1, 0, 100, 0, 1}, {1, 0, 101, 0, 0}, {1, 0, 0, 20, 1},  {1, 0, 0, 21, 0},
      {1, 0, 0, static_cast<char>(200), 1},  // reads negative
  };
  for (const auto& c : cases) {
    // All four fields are written for every row, so no row depends on the one before it.
    host::idOf(a).set(F::ID::us, c.us);
    a.set(F::Object::type, c.type);
    a.set(F::Object::mode, c.mode);
    a.set(F::Object::restrictflag, c.restrict);
    EXPECT_EQ(卩o(a.addr()), c.passes) << c.us << " " << c.type << " " << c.mode << " " << int(c.restrict);
  }
}

// Damaged data: p and q are each other's parent, k is p's child.
class ParentCycle : public SceneTest {
 protected:
  Object p = add(u8"p");
  Object q = add(u8"q", p);
  Object k = add(u8"k", p);
  // q can only be made once p exists, so the loop is closed afterwards, by writing the field
  // directly.
  void SetUp() override { p.set(F::Object::parent, q.addr()); }
  static constexpr char kCycleLine[] = "父子层级有环";
};

TEST_F(ParentCycle, EveryWalkEndsAndReportsOncePerCall) {
  凷o(context());
  cap.clear();

  // p appears among its own descendants because it is recorded as a child of q, but its children
  // are not listed again. The walk goes p, q, back to p, which ends that branch, then k.
  EXPECT_THAT(selves(pushChild(p, true).records), ElementsAre(q.addr(), p.addr(), k.addr()));
  EXPECT_EQ(count(cap.takeConsole(), kCycleLine), 1u);
  // A loop alone does not count as an invalid object.
  EXPECT_EQ(iΔ有无效物pare(p.addr()), 0);
  EXPECT_EQ(count(cap.takeConsole(), kCycleLine), 1u);

  Θ(p.addr(), context(), 1, 0, 0, 0, 0);
  EXPECT_TRUE(baseIn(q).get(F::Base::flag) & host::kBaseSelected);
  EXPECT_TRUE(baseIn(k).get(F::Base::flag) & host::kBaseSelected);
  // No result is checked; the call has to return although the parent links never end.
  outline_delete_hierarchy(0, scene(0), baseIn(p).addr());
  cap.clear();

  // A cache of its own keeps this fill independent of the global one built above. It ends with two
  // entries, p and q, since k has no children.
  scene::HierarchyCache fresh;
  EXPECT_TRUE(scene::subtreeFill(fresh, p.addr(), file.scenes[0].scene));
  EXPECT_EQ(count(cap.takeConsole(), kCycleLine), 1u);
  EXPECT_EQ(fresh.Mo父VpareG.size(), 2u);
}

TEST_F(ParentCycle, AnObjectThatIsItsOwnParent) {
  // The shortest loop: p is its own first child, so the walk lists it once and goes on to q and k.
  p.set(F::Object::parent, p.addr());
  凷o(context());
  EXPECT_THAT(selves(pushChild(p, true).records), ElementsAre(p.addr(), q.addr(), k.addr()));
  EXPECT_EQ(i凷空o(context(), p.addr()), 2);
}

}  // namespace
}  // namespace sl::test
