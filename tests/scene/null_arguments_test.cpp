// Null addresses given to the scene exports: each reports (or does what its
// contract says of null) and gives its neutral value, reading nothing
// through them.
#include <gmock/gmock.h>

#include "tests/scene/scene_fixture.h"

namespace sl::test {
namespace {

class SceneNullArguments : public SceneTest {};

TEST_F(SceneNullArguments, HierarchyExports) {
  凷o(0);
  重凷o(0);
  凷Base(0, 1);
  Δ检查重填Mo物baceG(0, context());
  Δ检查重填Mo物baceG(add(u8"o").addr(), 0);
  十1o(0, context());
  十1o(add(u8"p").addr(), 0);
  链1o(0, context());
  一1o(0, scene(0));
  一1o(add(u8"q").addr(), 0);
  EXPECT_EQ(i凷空o(0, 0), 0);
  EXPECT_EQ(i凷空1场o(0, 0), 0);
  EXPECT_EQ(卩o(0), 0);
  EXPECT_EQ(cap.boxes().size(), 10u);
  EXPECT_TRUE(cache.Mo父VpareG.empty());
}

TEST_F(SceneNullArguments, SubtreeAndPropertyExports) {
  EXPECT_EQ(VoPushChild(nullptr, 0, 1), nullptr);
  EXPECT_EQ(iΔ有无效物pare(0), 0);
  显子数(add(u8"o").addr(), context(), 0, nullptr);
  隐显o属性(0, context(), 1, 1, 1);
  Θ(0, context(), 1, 1, 0, 0, 1);
  Θ(add(u8"p").addr(), 0, 1, 1, 0, 0, 1);
  Θ(add(u8"q").addr(), hostbuild::makeContext(arena, {.main = file.main}).addr(), 1, 1, 0, 0, 1);
  LinkO(0, add(u8"r").addr(), 0);
  UnlinkO(0);
  UnlinkO(hostbuild::makeContext(arena, {}).addr());  // no scene, no screen
  EXPECT_EQ(selected_objects(nullptr, context()), nullptr);
  EXPECT_EQ(卩属性(nullptr, 8), 0);
  ΔΔ创建字典属性(0, 0);
  EXPECT_EQ(SetNameS(nullptr), 0);
  EXPECT_EQ(i属性检测(hostbuild::makeContext(arena, {.main = file.main}).addr()), -2);
  EXPECT_EQ(cap.boxes().size(), 12u);  // Θ without a scene prints instead
}

}  // namespace
}  // namespace sl::test
