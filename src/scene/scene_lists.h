// Walks of the scene records the hierarchy reads: scenes of a Main, view
// layers of a scene, bases of a view layer, and the parent links of objects.
#pragma once

#include <unordered_set>
#include <vector>

#include "host/records.h"
#include "runtime/host_context.h"

namespace sl::scene {

using host::addr_t;
using host::Ref;

// The host's BKE_view_layer_default_view: the first view layer not meant for
// rendering only, else the first one. A scene without view layers prints the
// host's assertion line and gives none; a null scene gives none.
Ref<host::ViewLayer> defaultViewLayer(Ref<host::Scene> scene);

// The view layer the window shows when scene is the bound one, otherwise the
// scene's default view layer.
Ref<host::ViewLayer> workingViewLayer(Ref<host::Scene> scene, const CurrentContext& bound);

template <class Fn>
void forEachScene(Ref<host::Main> main, Fn&& fn) {
  if (main) host::forEachInList<host::Scene>(main.get(host::fields::Main::scenes), fn);
}

template <class Fn>
void forEachBase(Ref<host::ViewLayer> layer, Fn&& fn) {
  if (layer) host::forEachInList<host::Base>(layer.get(host::fields::ViewLayer::object_bases), fn);
}

inline addr_t objectOf(Ref<host::Base> base) { return base.get(host::fields::Base::object); }
inline addr_t parentOf(addr_t object) {
  return Ref<host::Object>(object).get(host::fields::Object::parent);
}

// Objects of the bases of the scene's default view layer whose parent is
// parent, in base order. A null scene raises the report box under function.
std::vector<addr_t> collectChildren(addr_t parent, Ref<host::Scene> scene, const char* functionU8);

// Whether an address still looks like a live object: at least one user and a
// plausible type, mode and restriction byte.
bool objectLooksAlive(Ref<host::Object> object);

// What a walk has visited, so that a parent cycle in damaged data is walked
// once: a second visit is refused, and the first refusal of a call prints
// one console line naming the walk.
class VisitOnce {
 public:
  explicit VisitOnce(const char* walkU8) : walk_(walkU8) {}
  // True the first time key is met.
  bool enter(addr_t key);
  // Starts another pass of the same call: nothing counts as visited, and a
  // cycle already reported is not reported again.
  void forget() { seen_.clear(); }

 private:
  const char* walk_;
  std::unordered_set<addr_t> seen_;
  bool reported_ = false;
};

// The host's assertion line on standard error.
void printHostAssertion(const char* file, int line, const char* function, const char* expression);

}  // namespace sl::scene
