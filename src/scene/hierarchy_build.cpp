#include "scene/hierarchy_build.h"

#include <algorithm>
#include <utility>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "runtime/host_context.h"
#include "scene/scene_lists.h"

namespace sl::scene {
namespace F = host::fields;

namespace {

constexpr char kSourceLabel[] = "BlenderLib/object/ZOZA_object_parent";
const char* const kCollectFunction = SL_U8("Qo父罒子");

Ref<host::Main> mainOf(Context context) { return Ref<host::Main>(context.get(F::bContext::data_main)); }

// The record of the object a base holds.
pare recordOfBase(addr_t base, addr_t link) {
  const addr_t object = objectOf(Ref<host::Base>(base));
  return {object, object != 0 ? parentOf(object) : 0, base, link};
}

addr_t firstBaseOf(addr_t object, Ref<host::ViewLayer> layer) {
  addr_t found = 0;
  forEachBase(layer, [&](Ref<host::Base> base) {
    if (objectOf(base) != object) return true;
    found = base.addr();
    return false;
  });
  return found;
}

pare* recordOf(Vpare& v, addr_t object) {
  const auto it = std::find_if(v.begin(), v.end(), [&](const pare& r) { return r.oSelf == object; });
  return it == v.end() ? nullptr : &*it;
}

// Binding before the build: a new Main drops the children map first.
void bindForBuild(HierarchyCache& cache, Context context) {
  if (mainOf(context) != currentContextG.mainG) {
    rebindOnMainChange(context);
    cache.Mo父VpareG.clear();
  }
  bindContext(context);
}

// Fills parent's Vpare from its children, collected already, and theirs
// below them, depth first, each object once.
void fillFromChildren(HierarchyCache& cache, addr_t parent, Ref<host::Scene> scene, std::vector<addr_t> children) {
  struct Pending {
    addr_t parent;
    std::vector<addr_t> children;
  };
  VisitOnce visited(SL_U8("subtree fill"));
  visited.enter(parent);
  std::vector<Pending> pending;
  pending.push_back({parent, std::move(children)});
  while (!pending.empty()) {
    const Pending p = std::move(pending.back());
    pending.pop_back();
    Vpare& v = cache.Mo父VpareG[p.parent];
    v.resize(p.children.size());
    baseSearch(cache, p.parent, scene);
    for (std::size_t i = 0; i < p.children.size(); ++i) {
      const addr_t child = p.children[i];
      const addr_t base = baseSearch(cache, child, scene);
      v[i] = base != 0 ? recordOfBase(base, 0) : pare{child, p.parent, 0, 0};
    }
    // Last child first on the stack, so that the fills run in child order.
    for (std::size_t i = p.children.size(); i-- > 0;) {
      const addr_t child = p.children[i];
      if (!visited.enter(child)) continue;
      auto grandchildren = collectChildren(child, scene, kCollectFunction);
      if (!grandchildren.empty()) pending.push_back({child, std::move(grandchildren)});
    }
  }
}

}  // namespace

void printEmptyMap() { consolef("★ 罒Map Mt.empty()= %d\n", 1); }

Ref<host::Scene> sceneOf(Context context) { return Ref<host::Scene>(context.get(F::bContext::data_scene)); }

addr_t baseSearch(HierarchyCache& cache, addr_t object, Ref<host::Scene> scene) {
  if (!scene) return 0;
  addr_t& item = cache.Mo物baceG[scene.addr()][object];
  if (item != 0) return item;
  addr_t found = firstBaseOf(object, defaultViewLayer(scene));
  CurrentContext& bound = currentContextG;
  if (found == 0 && bound.contextG) {
    bound.mainG = mainOf(bound.contextG);
    forEachScene(bound.mainG, [&](Ref<host::Scene> other) {
      if (other == scene) return true;
      found = firstBaseOf(object, defaultViewLayer(other));
      return found == 0;
    });
  }
  item = found;
  return found;
}

bool subtreeFill(HierarchyCache& cache, addr_t parent, Ref<host::Scene> scene) {
  auto children = collectChildren(parent, scene, kCollectFunction);
  if (children.empty()) return false;
  fillFromChildren(cache, parent, scene, std::move(children));
  return true;
}

void attachToParent(HierarchyCache& cache, addr_t object, addr_t parent, Ref<host::Scene> scene) {
  Vpare& siblings = cache.Mo父VpareG[parent];
  const Vpare* own = childrenOf(cache, object);
  const addr_t link = own != nullptr ? addressOf(*own) : 0;
  if (pare* record = recordOf(siblings, object)) {
    record->ΨVpare = link;
  } else if (const addr_t base = baseSearch(cache, object, scene)) {
    siblings.push_back({object, parent, base, link});
  }
}

bool upwardLink(HierarchyCache& cache, addr_t object, Ref<host::Scene> scene) {
  if (!scene) {
    SL_REPORT(SL_U8("bΔ向下上层追加链接"), "__", "◆", "scene 二二 Ψ0");
    return false;
  }
  const addr_t parent = parentOf(object);
  if (parent == 0) return false;
  const addr_t base = cache.Mo物baceG[scene.addr()][object];
  if (base != 0) {
    const pare record = recordOfBase(base, 0);
    const bool created = !cache.Mo父VpareG.contains(parent);
    Vpare& siblings = cache.Mo父VpareG[parent];
    if (created) {
      siblings.push_back(record);
    } else {
      if (siblings.empty()) consolef("★罒Vector Vt.empty()= %d\n", 1);
      const bool known = std::any_of(siblings.begin(), siblings.end(), [&](const pare& r) {
        return r.oSelf == record.oSelf && r.oP == record.oP;
      });
      if (!known) siblings.push_back(record);
    }
    if (const addr_t grandparent = parentOf(parent)) {
      Vpare& uncles = cache.Mo父VpareG[grandparent];
      if (pare* own = recordOf(uncles, parent)) {
        own->ΨVpare = addressOf(siblings);
      } else if (const addr_t parentBase = baseSearch(cache, parent, scene)) {
        uncles.push_back(recordOfBase(parentBase, addressOf(siblings)));
      }
    }
    return true;
  }
  const addr_t found = baseSearch(cache, object, scene);
  if (cache.Mo父VpareG.empty()) {
    printEmptyMap();
  } else if (found != 0 && childrenOf(cache, object) != nullptr) {
    // The base is known now; run again with it (once: a base that is still
    // unknown goes on below instead of running again for ever).
    upwardLink(cache, object, scene);
    return false;
  }
  subtreeFill(cache, object, scene);
  attachToParent(cache, object, parent, scene);
  return false;
}

void seedParentEntries(HierarchyCache& cache, Ref<host::Scene> scene) {
  forEachBase(defaultViewLayer(scene), [&](Ref<host::Base> base) {
    const addr_t object = objectOf(base);
    if (object == 0) return;
    const addr_t parent = parentOf(object);
    if (parent == 0 || cache.Mo父VpareG.contains(parent)) return;
    const pare first{object, parent, baseSearch(cache, object, scene), 0};
    cache.Mo父VpareG[parent] = Vpare{first};
  });
}

void fillSceneBases(HierarchyCache& cache, bool reset) {
  const CurrentContext& bound = currentContextG;
  forEachScene(bound.mainG, [&](Ref<host::Scene> scene) {
    SceneBases& items = cache.Mo物baceG[scene.addr()];
    forEachBase(workingViewLayer(scene, bound), [&](Ref<host::Base> base) {
      const addr_t object = objectOf(base);
      if (object == 0) return;
      if (reset) {
        items[object] = base.addr();
      } else {
        items.try_emplace(object, base.addr());
      }
    });
  });
}

void buildHierarchy(HierarchyCache& cache, Context context) {
  bindForBuild(cache, context);
  if (cache.Mo父VpareG.empty()) {
    cache.Mo物baceG.clear();
    fillSceneBases(cache, true);
  }
  bindContext(context);
  CurrentContext& bound = currentContextG;
  forEachScene(bound.mainG, [&](Ref<host::Scene> scene) { seedParentEntries(cache, scene); });
  // The build stops at the first object whose base was not cached yet; the
  // objects after it are entered later, one by one.
  bool linking = true;
  forEachScene(bound.mainG, [&](Ref<host::Scene> scene) {
    forEachBase(defaultViewLayer(scene), [&](Ref<host::Base> base) {
      const addr_t object = objectOf(base);
      if (object == 0 || parentOf(object) == 0) return true;
      linking = upwardLink(cache, object, scene);
      return linking;
    });
    return linking;
  });
  bound.viewLayerG = windowViewLayer(bound.sceneG, bound.windowG);
}

void rebuildHierarchy(HierarchyCache& cache, Context context) {
  cache.Mo父VpareG.clear();
  cache.Mo物baceG.clear();
  bindForBuild(cache, context);
  fillSceneBases(cache, true);
  bindContext(context);
  buildHierarchy(cache, context);
}

void refillSceneBases(HierarchyCache& cache, Context context, bool reset) {
  if (reset) cache.Mo物baceG.clear();
  bindContext(context);
  fillSceneBases(cache, reset);
  bindContext(context);
}

void ensureObjectBase(HierarchyCache& cache, addr_t object, Context context) {
  bindContext(context);
  const SceneBases& items = cache.Mo物baceG[sceneOf(context).addr()];
  if (!items.empty() && items.contains(object)) return;
  if (items.empty()) printEmptyMap();
  refillSceneBases(cache, context, true);
}

void discardHierarchy(HierarchyCache& cache) {
  consolef("ΔΔ灬父子层级SLIB  size=%d  \n", static_cast<int>(cache.Mo父VpareG.size()));
  cache.Mo父VpareG.clear();
  cache.Mo物baceG.clear();
}

void enterObject(HierarchyCache& cache, addr_t object, Context context) {
  if (object == 0) return;
  if (cache.Mo父VpareG.empty()) {
    buildHierarchy(cache, context);
    return;
  }
  CurrentContext& bound = currentContextG;
  const Ref<host::Scene> scene = sceneOf(context) ? sceneOf(context) : bound.sceneG;
  bound.sceneG = scene;
  subtreeFill(cache, object, scene);
  const addr_t parent = parentOf(object);
  if (parent == 0) return;
  Vpare& siblings = cache.Mo父VpareG[parent];
  if (pare* record = recordOf(siblings, object)) {
    record->ΨVpare = 0;
  } else {
    const pare entered{object, parent, baseSearch(cache, object, scene), 0};
    siblings.push_back(entered);
  }
}

void linkObject(HierarchyCache& cache, addr_t object, Context context) {
  if (parentOf(object) == 0) return;
  if (cache.Mo父VpareG.empty()) buildHierarchy(cache, context);
  upwardLink(cache, object, sceneOf(context));
}

void takeObjectOut(HierarchyCache& cache, addr_t object, Ref<host::Scene> scene) {
  const addr_t parent = parentOf(object);
  if (parent == 0 || cache.Mo父VpareG.empty()) return;
  cache.Mo物baceG[scene.addr()];
  if (Vpare* siblings = childrenOf(cache, parent); siblings != nullptr && !siblings->empty()) {
    const auto it = std::find_if(siblings->begin(), siblings->end(),
                                 [&](const pare& r) { return r.oSelf == object && r.oP == parent; });
    if (it != siblings->end()) {
      *it = siblings->back();
      siblings->pop_back();
    }
  }
  const auto own = cache.Mo父VpareG.find(object);
  if (own == cache.Mo父VpareG.end()) return;
  // No record may keep pointing into the entry that goes: a record left in
  // an older parent's Vpare after a re-parenting would otherwise lead there.
  const addr_t gone = addressOf(own->second);
  for (auto& [key, records] : cache.Mo父VpareG) {
    for (pare& r : records) {
      if (r.ΨVpare == gone) r.ΨVpare = 0;
    }
  }
  cache.Mo父VpareG.erase(own);
}

}  // namespace sl::scene
