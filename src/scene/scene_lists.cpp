/*
 * Picks a scene's view layer, gathers the objects directly under a parent, judges whether an
 * object record is plausible and stops walks from entering a key twice. Children are found by
 * going through the default view layer's bases and comparing parent links, without a cache. The
 * host's records are only read here.
 */
#include "scene/scene_lists.h"

#include <cstdio>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "diagnostics/text.h"
#include "host/host_values.h"

namespace sl::scene {
namespace F = host::fields;

namespace {
constexpr char kSourceLabel[] = "BlenderLib/object/ZOZA_object_parent";
constexpr char kLayerSourceLabel[] = "BlenderLib/blender/blenkernel/layer";
}  // namespace

void printHostAssertion(const char* file, int line, const char* function, const char* expression) {
  std::fprintf(stderr, "BLI_assert failed: %s:%d, %s(), at '%s'\n", file, line, function, expression);
  std::fflush(stderr);
}

Ref<host::ViewLayer> defaultViewLayer(Ref<host::Scene> scene) {
  if (!scene) return {};
  const host::ListBase layers = scene.get(F::Scene::view_layers);
  Ref<host::ViewLayer> found;
  host::forEachInList<host::ViewLayer>(layers, [&](Ref<host::ViewLayer> layer) {
    if (layer.get(F::ViewLayer::flag) & host::kViewLayerRender) return true;
    found = layer;
    return false;
  });
  if (found) return found;
  // A scene whose layers are all for rendering falls through to its first layer without a message;
  // an empty list prints the assertion, and its address 0 gives a null Ref.
  if (layers.first == 0) {
    printHostAssertion(kLayerSourceLabel, __LINE__, "BKE_view_layer_default_view", "scene->view_layers.first");
  }
  return Ref<host::ViewLayer>(layers.first);
}

Ref<host::ViewLayer> workingViewLayer(Ref<host::Scene> scene, const CurrentContext& bound) {
  if (scene && scene == bound.sceneG && bound.viewLayerG) return bound.viewLayerG;
  return defaultViewLayer(scene);
}

std::vector<addr_t> collectChildren(addr_t parent, Ref<host::Scene> scene, const char* functionU8) {
  std::vector<addr_t> children;
  if (!scene) {
    SL_REPORT(functionU8, "__", "◆", "scene 二二 Ψ0");
    return children;
  }
  forEachBase(defaultViewLayer(scene), [&](Ref<host::Base> base) {
    const addr_t object = objectOf(base);
    // A parent of 0 gathers the objects that have no parent.
    if (object != 0 && parentOf(object) == parent) children.push_back(object);
  });
  return children;
}

bool objectLooksAlive(Ref<host::Object> object) {
  const auto id = host::idOf(object);
  // The restriction byte is signed: values of 128 and above read negative.
  const auto restrict = static_cast<signed char>(object.get(F::Object::restrictflag));
  // A restriction byte of 21 fails, while 200 reads as -56 and passes.
  return id.get(F::ID::us) >= 1 && object.get(F::Object::type) <= 30 && object.get(F::Object::mode) <= 100 &&
         restrict <= 20;
}

bool VisitOnce::enter(addr_t key) {
  // insert gives false in second for a key already held; forget() empties the set but leaves
  // reported_ standing.
  if (seen_.insert(key).second) return true;
  if (!reported_) {
    reported_ = true;
    consolef("★★ 父子层级有环, 已跳过 · %s\n", s巜charU(walk_));
  }
  return false;
}

}  // namespace sl::scene
