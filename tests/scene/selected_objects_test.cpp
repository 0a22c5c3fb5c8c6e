// The selected objects of the view layer the window shows, in base order,
// as the scene-base map knows them.
#include <gmock/gmock.h>

#include "host/host_values.h"
#include "tests/scene/scene_fixture.h"

namespace sl::test {
namespace {
namespace F = host::fields;
using testing::ElementsAre;
using testing::IsEmpty;

class SelectedObjects : public SceneTest {
 protected:
  std::vector<host::addr_t> selectedIn(std::uint64_t c) {
    std::uint64_t slot[3] = {};
    EXPECT_EQ(selected_objects(slot, c), slot);
    const auto* first = reinterpret_cast<const host::addr_t*>(slot[0]);
    const auto* last = reinterpret_cast<const host::addr_t*>(slot[1]);
    EXPECT_EQ(slot[1], slot[2]);
    std::vector<host::addr_t> out(first, last);
    ::operator delete(const_cast<host::addr_t*>(first));
    return out;
  }
  void select(Object o) { baseIn(o).set(F::Base::flag, host::kBaseSelected); }
};

TEST_F(SelectedObjects, SelectedBasesInBaseOrderFillingTheMapOnTheWay) {
  std::vector<Object> objects;
  for (const auto* name : {u8"o1", u8"o2", u8"o3", u8"o4", u8"o5"}) objects.push_back(add(name));
  select(objects[3]);
  select(objects[1]);
  EXPECT_THAT(selectedIn(context()), ElementsAre(objects[1].addr(), objects[3].addr()));
  EXPECT_TRUE(cache.Mo物baceG.contains(scene(1)));  // every scene is filled

  // An object the existing entry does not know is left out.
  const Object late = add(u8"late");
  select(late);
  EXPECT_THAT(selectedIn(context()), ElementsAre(objects[1].addr(), objects[3].addr()));
}

TEST_F(SelectedObjects, NothingSelectedOrNoWindowLayerGivesNothing) {
  add(u8"o1");
  EXPECT_THAT(selectedIn(context()), IsEmpty());
  select(add(u8"o2"));
  hostbuild::setText(file.window, F::wmWindow::view_layer_name, u8"Other");
  EXPECT_THAT(selectedIn(context()), IsEmpty());
  const auto windowless = hostbuild::makeContext(arena, {.main = file.main, .scene = file.scenes[0].scene});
  EXPECT_THAT(selectedIn(windowless.addr()), IsEmpty());
  EXPECT_THAT(selectedIn(0), IsEmpty());
}

TEST_F(SelectedObjects, AnEmptySceneEntryIsReportedPerBase) {
  select(add(u8"o1"));
  select(add(u8"o2"));
  cache.Mo物baceG[scene(0)];
  EXPECT_THAT(selectedIn(context()), IsEmpty());
  EXPECT_EQ(count(cap.takeConsole(), "★ 罒Map Mt.empty()= 1\n"), 2u);
}

// A base list that runs back into itself lists every selected object once,
// wherever the loop closes.
TEST_F(SelectedObjects, ALoopingBaseListListsEveryObjectOnce) {
  const std::vector<Object> objects{add(u8"o1"), add(u8"o2"), add(u8"o3")};
  select(objects[0]);
  select(objects[2]);
  const std::vector<hostbuild::Ref<host::Base>> bases{baseIn(objects[0]), baseIn(objects[1]), baseIn(objects[2])};
  for (std::size_t loopTo = 0; loopTo < bases.size(); ++loopTo) {
    SCOPED_TRACE(loopTo);
    cache = {};
    bases.back().set(F::Base::next, bases[loopTo].addr());
    EXPECT_THAT(selectedIn(context()), ElementsAre(objects[0].addr(), objects[2].addr()));
  }
}

}  // namespace
}  // namespace sl::test
