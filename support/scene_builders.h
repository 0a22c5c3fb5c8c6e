// Builders of the scene records the hierarchy tools read: a file of scenes
// with view layers, objects with parents and bases, and the legacy base list.
#pragma once

#include <string_view>
#include <vector>

#include "support/host_builders.h"

namespace sl::hostbuild {

inline constexpr std::u8string_view kViewLayerName = u8"View Layer";

struct SceneLayer {
  Ref<host::Scene> scene;
  Ref<host::ViewLayer> layer;
};

// A Main of several scenes, each with one view layer named kViewLayerName;
// a window that shows that name, a screen with one 3D view whose main
// region has view data, and a context on the first scene.
struct SceneFile {
  Ref<host::Main> main;
  std::vector<SceneLayer> scenes;
  Ref<host::wmWindow> window;
  Ref<host::bScreen> screen;
  Ref<host::ScrArea> area;
  Ref<host::ARegion> region;
  Ref<host::bContext> context;
};
SceneFile makeSceneFile(HostArena& arena, int sceneCount);

// A context of the file's window and screen on another of its scenes.
Ref<host::bContext> contextOnScene(HostArena& arena, const SceneFile& file, Ref<host::Scene> scene);

// An object without data (an empty), with one user, parented when a parent
// is given.
Ref<host::Object> makeEmptyObject(HostArena& arena, std::u8string_view name, Ref<host::Object> parent = {});
// An empty object with a base at the end of layer.
Ref<host::Object> addObject(HostArena& arena, Ref<host::ViewLayer> layer, std::u8string_view name,
                            Ref<host::Object> parent = {});
// The base that layer has of object, or a null ref.
Ref<host::Base> baseOf(Ref<host::ViewLayer> layer, Ref<host::Object> object);

// A base of object at the end of the scene's legacy list Scene.base.
Ref<host::Base> addLegacyBase(HostArena& arena, Ref<host::Scene> scene, Ref<host::Object> object);

}  // namespace sl::hostbuild
