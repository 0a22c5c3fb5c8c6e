#include "scene/subtree_ops.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "diagnostics/text.h"
#include "host/host_values.h"
#include "runtime/host_context.h"
#include "runtime/settings.h"
#include "scene/hierarchy_check.h"
#include "scene/record_walk.h"
#include "scene/region_redraw.h"
#include "scene/scene_lists.h"

namespace sl::scene {
namespace F = host::fields;

namespace {

constexpr char kSourceLabel[] = "BlenderLib/object/ZOZA_object";

// Walks owner's cached subtree with op on every object, depth first. A
// Vpare whose first record no longer names its owner as parent is not the
// owner's any more and is left out with everything below it.
template <class Op>
void subtreeWalk(addr_t owner, const Vpare& v, Op&& op) {
  const auto belongsTo = [](addr_t parent, const Vpare& records) {
    return !records.empty() && records.front().oSelf != 0 && parentOf(records.front().oSelf) == parent;
  };
  if (!belongsTo(owner, v)) return;
  walkRecords(
      v, SL_U8("subtree walk"),
      [&](const pare& r) {
        if (r.oSelf != 0) op(r.oSelf);
        return true;
      },
      [&](const pare& r, const Vpare& below) { return belongsTo(r.oSelf, below); });
}

// Show or hide one object through its "ip隐显o", marking "ip仌tago".
void setHidden(addr_t object, bool hidden) {
  const PropertySlot slot = topLevelSlot(Ref<host::Object>(object));
  const SourceLocation at = SL_HERE(hidden ? SL_U8("隐1o属性") : SL_U8("显1o属性"));
  std::int32_t* value = idpInt(u"ip隐显o", slot, at);
  const std::int32_t wanted = hidden ? 1 : 0;
  if (*value == wanted) return;
  *value = wanted;
  const auto tag = idpGroupFind(u"ip仌tago", slot, at);
  if (hidden) *idpInt(u"ip隐显o", slot, at) = 1;
  if (tag) tag.set(F::IDProperty::data_val, std::int32_t{1});
}

void applyFlagOp(HierarchyCache& cache, FlagOp op, addr_t object, Ref<host::Scene> scene) {
  const Ref<host::Base> base(baseSearch(cache, object, scene));
  if (!base) return;
  const Ref<host::Object> ob(object);
  const char restrict = ob.get(F::Object::restrictflag);
  const char viewAndSelect = host::kRestrictViewport | host::kRestrictSelect;
  switch (op) {
    case FlagOp::select: {
      if (restrict & host::kRestrictSelect) return;
      const auto flag = static_cast<std::int16_t>(base.get(F::Base::flag) | host::kBaseSelected);
      base.set(F::Base::flag, flag);
      ob.set(F::Object::base_flag, flag);
      return;
    }
    case FlagOp::renderUnhide:
      if (!(restrict & host::kRestrictRender)) return;
      [[fallthrough]];
    case FlagOp::unhide:
      ob.set(F::Object::restrictflag, static_cast<char>(restrict & ~viewAndSelect));
      ob.set(F::Object::flag, static_cast<std::int16_t>(ob.get(F::Object::flag) | base.get(F::Base::flag)));
      return;
  }
}

}  // namespace

Vpare childRecords(HierarchyCache& cache, addr_t object, bool deep) {
  Vpare out;
  out.reserve(5 * cache.Mo父VpareG.size());
  const Vpare* v = object != 0 ? childrenOf(cache, object) : nullptr;
  if (v == nullptr) return out;
  walkRecords(
      *v, SL_U8("VoPushChild"),
      [&](const pare& r) {
        out.push_back(r);
        return true;
      },
      [&](const pare&, const Vpare&) { return deep; });
  return out;
}

bool subtreeHoldsDeadObject(HierarchyCache& cache, addr_t object) {
  if (cache.Mo父VpareG.empty() || object == 0) return false;
  const Vpare* v = childrenOf(cache, object);
  return v != nullptr && !v->empty() && holdsDeadObject(*v);
}

ChildCounts countChildren(addr_t object) {
  ChildCounts counts;
  const CurrentContext& bound = currentContextG;
  forEachScene(bound.mainG, [&](Ref<host::Scene> scene) {
    forEachBase(workingViewLayer(scene, bound), [&](Ref<host::Base> base) {
      const addr_t child = objectOf(base);
      if (child == 0 || parentOf(child) != object) return;
      ++counts.all;
      if (!(Ref<host::Object>(child).get(F::Object::restrictflag) & host::kRestrictViewport)) ++counts.visible;
    });
  });
  return counts;
}

void changeVisibility(HierarchyCache& cache, addr_t object, Context context, bool show, bool subtree, bool self) {
  const auto change = [&](addr_t target) { setHidden(target, !show); };
  if (self) change(object);
  if (!subtree) return;
  checkSubtree(cache, context, object);
  if (const Vpare* v = childrenOf(cache, object)) subtreeWalk(object, *v, change);
}

void applyToSubtree(HierarchyCache& cache, addr_t object, Context context, const FlagRequest& request) {
  const Ref<host::Scene> scene = sceneOf(context);
  if (request.self) applyFlagOp(cache, request.op, object, scene);
  if (request.children || request.self) {
    checkSubtree(cache, context, object);
    if (const Vpare* v = childrenOf(cache, object)) {
      consolef("Vpare父第一层旧_.size()= %d\n", static_cast<int>(v->size()));
      if (request.children) {
        subtreeWalk(object, *v, [&](addr_t target) { applyFlagOp(cache, request.op, target, scene); });
      } else {
        // Only the first level, without the ownership test; a render unhide
        // selects there.
        const FlagOp firstLevel = request.op == FlagOp::unhide ? FlagOp::unhide : FlagOp::select;
        for (const pare& r : *v) {
          if (r.oSelf != 0) applyFlagOp(cache, firstLevel, r.oSelf, scene);
        }
      }
    }
  }
  if (request.redraw) tagView3DRedraw(Ref<host::bScreen>(context.get(F::bContext::wm_screen)));
}

void noteLinkedScene(HierarchyCache& cache, Context context) {
  const Ref<host::Scene> scene = sceneOf(context);
  // A context without a scene has no entry to make, and so an empty one.
  if (!scene || cache.Mo物baceG[scene.addr()].empty()) printEmptyMap();
}

void unlinkFirstLegacyBase(Ref<host::Scene> scene) {
  host::ListBase list = scene.get(F::Scene::base);
  if (list.first == 0) return;
  const Ref<host::Base> first(list.first);
  const addr_t next = first.get(F::Base::next);
  const addr_t prev = first.get(F::Base::prev);
  if (next != 0) Ref<host::Base>(next).set(F::Base::prev, prev);
  if (prev != 0) Ref<host::Base>(prev).set(F::Base::next, next);
  if (list.last == first.addr()) list.last = prev;
  list.first = next;
  scene.set(F::Scene::base, list);
}

namespace {

// Whether objects have one object among their ancestors, each parent chain
// climbed once: an answer holds for every object met on the way up, so a
// chain of n objects or n children of one parent costs n steps in all. A
// parent cycle that does not pass the ancestor ends the climb as "no".
class DescendantTest {
 public:
  explicit DescendantTest(addr_t ancestor) : ancestor_(ancestor) {}

  bool below(addr_t object) {
    path_.clear();
    bool answer = false;
    for (addr_t at = object;;) {
      if (const auto known = answers_.find(at); known != answers_.end()) {
        answer = known->second == Answer::yes;
        break;
      }
      answers_[at] = Answer::climbing;
      path_.push_back(at);
      const addr_t parent = parentOf(at);
      if (parent == ancestor_) {
        answer = true;
        break;
      }
      if (parent == 0) break;
      if (const auto met = answers_.find(parent); met != answers_.end() && met->second == Answer::climbing) {
        reportCycle();
        break;
      }
      at = parent;
    }
    for (const addr_t o : path_) answers_[o] = answer ? Answer::yes : Answer::no;
    return answer;
  }

 private:
  enum class Answer : std::uint8_t { climbing, yes, no };

  void reportCycle() {
    if (reported_) return;
    reported_ = true;
    consolef("★★ 父子层级有环, 已跳过 · %s\n", s巜charU(SL_U8("outline_delete_hierarchy")));
  }

  addr_t ancestor_;
  std::unordered_map<addr_t, Answer> answers_;
  std::vector<addr_t> path_;
  bool reported_ = false;
};

}  // namespace

std::vector<addr_t> walkBasesBelow(Ref<host::Scene> scene, Ref<host::Base> base) {
  // Every base below one met on the walk is below base's object as well, so
  // the walk meets exactly the bases whose objects descend from that object.
  std::vector<addr_t> walked;
  const addr_t ancestor = objectOf(base);
  if (ancestor == 0) return walked;
  DescendantTest test(ancestor);
  forEachBase(defaultViewLayer(scene), [&](Ref<host::Base> below) {
    const addr_t object = objectOf(below);
    if (object != 0 && below.addr() != base.addr() && test.below(object)) walked.push_back(below.addr());
  });
  return walked;
}

}  // namespace sl::scene
