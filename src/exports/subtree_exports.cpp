// Queries and operations on cached subtrees, and the selected objects.
#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "diagnostics/text.h"
#include "exports/exports.h"
#include "exports/scene_export_terms.h"
#include "runtime/export_guard.h"
#include "runtime/host_context.h"
#include "scene/region_redraw.h"
#include "scene/selected_objects.h"
#include "scene/subtree_ops.h"

using sl::scene::hierarchyCacheG;
using namespace sl::scene::exports;

namespace {
constexpr char kSourceLabel[] = "exports/subtree_exports.cpp";
}  // namespace

SL_EXPORT std::uint64_t* VoPushChild(std::uint64_t* slot, std::uint64_t object, std::int32_t deep) {
  const char* function = SL_U8("VoPushChild");
  if (!SL_RECORD_GIVEN(slot, function, kNoSlot)) return nullptr;
  // The slot is made a valid empty sequence before any work, so the guard's fallback is something
  // the caller can read like a normal result.
  std::uint64_t* const empty = sl::returnSequence<sl::scene::pare>(slot, nullptr, 0);
  return sl::guardedExport(function, empty, [&] {
    const sl::scene::Vpare records = sl::scene::childRecords(hierarchyCacheG, object, sl::flagSet(deep));
    // The capacity is handed over along with the size, which selected_objects does not do. records
    // is a local, so whatever the slot needs has to be taken from it before this returns.
    return sl::returnReservedSequence(slot, records.data(), records.size(), records.capacity());
  });
}

// Gives 1 when the cached subtree holds a dead object; 0 means none was found or the guard fell
// back.
SL_EXPORT std::int32_t iΔ有无效物pare(std::uint64_t object) {
  return sl::guardedExport(SL_U8("iΔ有无效物pare"), 0, [&] {
    return sl::scene::subtreeHoldsDeadObject(hierarchyCacheG, object) ? 1 : 0;
  });
}

// counts needs room for two ints: all children first, visible ones second. They are written only
// after counting has finished, so a failure during it leaves the caller's values as they were.
SL_EXPORT void 显子数(std::uint64_t object, std::uint64_t context, std::uint64_t, std::int32_t* counts) {
  const char* function = SL_U8("显子数");
  if (!SL_RECORD_GIVEN(object, function, "o父 二二 Ψ0") || !SL_RECORD_GIVEN(context, function, kNoContext)) return;
  if (!SL_RECORD_GIVEN(counts, function, "counts 二二 Ψ0")) return;
  sl::guardedExport(function, [&] {
    // countChildren is given the object alone, so the context has to be bound before it runs.
    sl::bindContext(Context(context));
    const sl::scene::ChildCounts found = sl::scene::countChildren(object);
    counts[0] = found.all;
    counts[1] = found.visible;
  });
}

SL_EXPORT void 隐显o属性(std::uint64_t object, std::uint64_t context, std::int32_t mode, std::int32_t subtree,
                     std::int32_t self) {
  const char* function = SL_U8("隐显o属性");
  if (!SL_RECORD_GIVEN(object, function, kNoObject)) return;
  sl::guardedExport(function, [&] {
    // Only a mode of exactly 1 passes true; 0 and 2 both pass false.
    sl::scene::changeVisibility(hierarchyCacheG, object, Context(context), mode == 1, sl::flagSet(subtree),
                                sl::flagSet(self));
  });
}

SL_EXPORT void Θ(std::uint64_t object, std::uint64_t context, std::int32_t children, std::int32_t self,
                 std::int32_t unhide, std::int32_t render, std::int32_t redraw) {
  const char* function = SL_U8("Θ");
  if (!SL_RECORD_GIVEN(object, function, kNoObject) || !SL_RECORD_GIVEN(context, function, kNoContext)) return;
  const bool sceneGiven = sl::scene::sceneOf(Context(context)).addr() != 0;  // the redraw tag needs none
  using sl::scene::FlagOp;
  // Render wins over unhide, and unhide over select: render 1 with unhide 1 gives renderUnhide,
  // unhide alone gives unhide, and both 0 give select.
  const FlagOp op = sl::flagSet(render) ? FlagOp::renderUnhide : sl::flagSet(unhide) ? FlagOp::unhide : FlagOp::select;
  sl::scene::FlagRequest request{sl::flagSet(children), sl::flagSet(self), sl::flagSet(redraw), op};
  if (!sceneGiven && (request.children || request.self)) {
    // Selecting and unhiding go through the bases of the context's scene.
    sl::consolef(" 》》%s ,★ %s\n", sl::s巜charU(function), kNoScene);
    // Only the parts that need a scene are dropped and the request still goes on: children 1 with
    // redraw 1 and no scene is reduced to the redraw.
    request.children = request.self = false;
  }
  sl::guardedExport(function, [&] { sl::scene::applyToSubtree(hierarchyCacheG, object, Context(context), request); });
}

// A non-zero skipMap leaves out only the note in the hierarchy cache; the redraw is tagged either
// way. The object must be non-null but is not used beyond that test.
SL_EXPORT void LinkO(std::uint64_t context, std::uint64_t object, std::int32_t skipMap) {
  const char* function = SL_U8("LinkO");
  if (!SL_RECORD_GIVEN(object, function, kNoObject) || !SL_RECORD_GIVEN(context, function, kNoContext)) return;
  sl::guardedExport(function, [&] {
    const Context c(context);
    if (!sl::flagSet(skipMap)) sl::scene::noteLinkedScene(hierarchyCacheG, c);
    sl::scene::tagView3DRedraw(sl::host::Ref<sl::host::bScreen>(c.get(sl::host::fields::bContext::wm_screen)));
  });
}

// No object is passed, so the caller cannot choose which base goes: it is the first legacy one of
// the context's scene.
SL_EXPORT void UnlinkO(std::uint64_t context) {
  const char* function = SL_U8("UnlinkO");
  if (!SL_RECORD_GIVEN(context, function, kNoContext)) return;
  sl::guardedExport(function, [&] {
    const Context c(context);
    // Without a scene the unlinking is skipped, yet the 3D views are still tagged for redraw
    // below.
    if (const auto scene = sl::scene::sceneOf(c)) sl::scene::unlinkFirstLegacyBase(scene);
    sl::scene::tagView3DRedraw(sl::host::Ref<sl::host::bScreen>(c.get(sl::host::fields::bContext::wm_screen)));
  });
}

// Walks the bases below the given one and hands nothing back. A zero base ends the call without a
// report, and the first argument is ignored.
SL_EXPORT void outline_delete_hierarchy(std::uint64_t, std::uint64_t scene, std::uint64_t base) {
  if (base == 0) return;
  sl::guardedExport("outline_delete_hierarchy", [&] {
    sl::scene::walkBasesBelow(sl::host::Ref<sl::host::Scene>(scene), sl::host::Ref<sl::host::Base>(base));
  });
}

// Two names of one export that keeps the add-on's interface complete.
SL_EXPORT void 卩泄漏() {}
SL_EXPORT void 隐显o() {}

SL_EXPORT std::uint64_t* selected_objects(std::uint64_t* slot, std::uint64_t context) {
  const char* function = "selected_objects";
  if (!SL_RECORD_GIVEN(slot, function, kNoSlot)) return nullptr;
  // A null slot gives nullptr, as there is nowhere to put a result; from here on, a null context
  // or a failed call gives this empty sequence instead.
  std::uint64_t* const empty = sl::returnSequence<std::uint64_t>(slot, nullptr, 0);
  if (!SL_RECORD_GIVEN(context, function, kNoContext)) return empty;
  return sl::guardedExport(function, empty, [&] {
    const auto objects = sl::scene::selectedObjects(hierarchyCacheG, Context(context));
    // objects is a local vector-like result, so the sequence in the slot must not depend on its
    // storage after this line.
    return sl::returnSequence<std::uint64_t>(slot, objects.data(), objects.size());
  });
}
