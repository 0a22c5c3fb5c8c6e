#include "scene/hierarchy_check.h"

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "scene/record_walk.h"
#include "scene/scene_lists.h"

namespace sl::scene {

namespace {

constexpr char kSourceLabel[] = "BlenderLib/object/ZOZA_object_parent";

void printRefillChild(int flag) {
  consolef("%s 〔%s =%d〕 ----------------行:%d-------文件:%s\n", "要RefillChild·◆", "b有无效物", flag, __LINE__,
           kSourceLabel);
}

// 2 when the object's cached subtree is sound, -1 when stale; 0 when the
// object has no entry.
int verdictOf(HierarchyCache& cache, addr_t object) {
  const Vpare* v = childrenOf(cache, object);
  if (v == nullptr) return 0;
  return v->empty() || !holdsDeadObject(*v) ? 2 : -1;
}

}  // namespace

bool holdsDeadObject(const Vpare& v) {
  bool dead = false;
  walkRecords(
      v, SL_U8("validation walk"),
      [&](const pare& r) {
        dead = r.oSelf != 0 && !objectLooksAlive(Ref<host::Object>(r.oSelf));
        return !dead;
      },
      [](const pare&, const Vpare&) { return true; });
  return dead;
}

int checkSubtree(HierarchyCache& cache, Context context, addr_t object) {
  if (!context) return 0;
  if (cache.Mo父VpareG.empty()) {
    buildHierarchy(cache, context);
    return 0;
  }
  int flag = 0;
  if (object != 0) {
    const int verdict = verdictOf(cache, object);
    if (verdict == 0) {
      enterObject(cache, object, context);
      return 2;
    }
    if (verdict == 2) return 2;
    flag = 1;
  }
  printRefillChild(flag);
  rebuildHierarchy(cache, context);
  return -1;
}

int checkSubtreeInScene(HierarchyCache& cache, Ref<host::Scene> scene, addr_t object) {
  if (!scene) return 0;
  if (!cache.Mo物baceG.contains(scene.addr())) {
    SceneBases& items = cache.Mo物baceG[scene.addr()];
    forEachBase(defaultViewLayer(scene), [&](Ref<host::Base> base) {
      const addr_t child = objectOf(base);
      if (child == 0) return;
      const addr_t parent = parentOf(child);
      if (parent == 0) return;
      const addr_t itemBase = items.try_emplace(child, base.addr()).first->second;
      cache.Mo父VpareG[parent].push_back({child, parent, itemBase, 0});
    });
    return 0;
  }
  int flag = 0;
  if (object != 0) {
    const int verdict = verdictOf(cache, object);
    if (verdict == 2) return 2;
    if (verdict == 0) {
      subtreeFill(cache, object, scene);
      if (const addr_t parent = parentOf(object)) attachToParent(cache, object, parent, scene);
      return 2;
    }
    flag = 1;
  }
  printRefillChild(flag);
  seedParentEntries(cache, scene);
  return -1;
}

}  // namespace sl::scene
