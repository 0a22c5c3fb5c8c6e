/*
 * Builds linked host records in an arena, from a whole file of scenes down to single objects and
 * bases. makeSceneFile fills a SceneFile step by step and makes the context last, because
 * contextOnScene copies the refs already stored in it. Objects reach a view layer through
 * addObject, which makes the object and then its base, and baseOf finds that base again by the
 * object's address. addLegacyBase links into the scene's own list instead, which baseOf does not
 * search.
 */
#include "support/scene_builders.h"

namespace sl::hostbuild {
namespace F = host::fields;

SceneFile makeSceneFile(HostArena& arena, int sceneCount) {
  SceneFile file;
  file.main = makeMain(arena);
  for (int i = 0; i < sceneCount; ++i) {
    // Only the last digit of i is used: i = 3 gives Scene3, and i = 12 gives Scene2 again, so
    // names are distinct for up to ten scenes.
    const std::u8string name = u8"Scene" + std::u8string(1, static_cast<char8_t>(u8'0' + i % 10));
    const auto scene = addScene(arena, file.main, name);
    file.scenes.push_back({scene, addViewLayer(arena, scene, kViewLayerName)});
  }
  file.window = makeWindow(arena, kViewLayerName);
  file.screen = makeDataBlock<host::bScreen>(arena, u8"Layout");
  file.area = addArea(arena, file.screen, kSpaceView3D);
  file.region = addRegion(arena, file.area, kRegionWindow);
  addRegionView3D(arena, file.region);
  // With a sceneCount of 0 the context gets a null scene ref rather than an element of an empty
  // vector.
  file.context = contextOnScene(arena, file, file.scenes.empty() ? Ref<host::Scene>() : file.scenes[0].scene);
  return file;
}

Ref<host::bContext> contextOnScene(HostArena& arena, const SceneFile& file, Ref<host::Scene> scene) {
  return makeContext(arena, {.main = file.main, .scene = scene, .window = file.window, .screen = file.screen,
                             .area = file.area, .region = file.region});
}

Ref<host::Object> makeEmptyObject(HostArena& arena, std::u8string_view name, Ref<host::Object> parent) {
  const auto object = makeDataBlock<host::Object>(arena, name);
  object.set(F::Object::parent, parent.addr());
  return object;
}

Ref<host::Object> addObject(HostArena& arena, Ref<host::ViewLayer> layer, std::u8string_view name,
                            Ref<host::Object> parent) {
  const auto object = makeEmptyObject(arena, name, parent);
  addBase(arena, layer, object);
  return object;
}

Ref<host::Base> baseOf(Ref<host::ViewLayer> layer, Ref<host::Object> object) {
  Ref<host::Base> found;
  host::forEachInList<host::Base>(layer.get(F::ViewLayer::object_bases), [&](Ref<host::Base> base) {
    // Returning true moves on to the next base and false ends the walk, so the first match wins.
    if (base.get(F::Base::object) != object.addr()) return true;
    found = base;
    return false;
  });
  return found;
}

Ref<host::Base> addLegacyBase(HostArena& arena, Ref<host::Scene> scene, Ref<host::Object> object) {
  const auto base = arena.make<host::Base>();
  base.set(F::Base::object, object.addr());
  appendToList(scene, F::Scene::base, base);
  return base;
}

}  // namespace sl::hostbuild
