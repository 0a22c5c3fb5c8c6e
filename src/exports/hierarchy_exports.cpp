// The hierarchy cache: build, extend, prune, check and discard it.
#include "diagnostics/report.h"
#include "exports/exports.h"
#include "exports/scene_export_terms.h"
#include "runtime/export_guard.h"
#include "scene/hierarchy_check.h"
#include "scene/scene_lists.h"

using sl::scene::hierarchyCacheG;
using namespace sl::scene::exports;

namespace {
constexpr char kSourceLabel[] = "exports/hierarchy_exports.cpp";
}  // namespace

SL_EXPORT void 凷o(std::uint64_t context) {
  const char* function = SL_U8("凷o");
  // The context is tested before the guard is entered, so a missing one leaves the cache as it
  // was.
  if (!SL_RECORD_GIVEN(context, function, kNoContext)) return;
  sl::guardedExport(function, [&] { sl::scene::buildHierarchy(hierarchyCacheG, Context(context)); });
}

// Keeps the same contract as 凷o and differs in the routine it calls, so a change to the checks of
// one belongs in the other too.
SL_EXPORT void 重凷o(std::uint64_t context) {
  const char* function = SL_U8("重凷o");
  if (!SL_RECORD_GIVEN(context, function, kNoContext)) return;
  sl::guardedExport(function, [&] { sl::scene::rebuildHierarchy(hierarchyCacheG, Context(context)); });
}

SL_EXPORT void 凷Base(std::uint64_t context, std::int32_t reset) {
  const char* function = SL_U8("凷Base");
  if (!SL_RECORD_GIVEN(context, function, kNoContext)) return;
  // The reset flag arrives as an int32 and is turned into a bool by flagSet before the scene code
  // sees it.
  sl::guardedExport(function, [&] {
    sl::scene::refillSceneBases(hierarchyCacheG, Context(context), sl::flagSet(reset));
  });
}

SL_EXPORT void Δ检查重填Mo物baceG(std::uint64_t object, std::uint64_t context) {
  const char* function = SL_U8("Δ检查重填Mo物baceG");
  // The context has to pass here first, because the next line reads the scene out of it.
  if (!SL_RECORD_GIVEN(object, function, kNoObject) || !SL_RECORD_GIVEN(context, function, kNoContext)) return;
  // A context can be present and still have no scene, so the scene gets a test and a message of
  // its own. This lookup runs before the guard is entered.
  if (!SL_RECORD_GIVEN(sl::scene::sceneOf(Context(context)).addr(), function, kNoScene)) return;
  sl::guardedExport(function, [&] { sl::scene::ensureObjectBase(hierarchyCacheG, object, Context(context)); });
}

// Takes no context: the cache is the process-wide one, which is also why the lambda captures
// nothing.
SL_EXPORT void ΔΔ灬父子层级SLIB() {
  sl::guardedExport(SL_U8("ΔΔ灬父子层级SLIB"), [] { sl::scene::discardHierarchy(hierarchyCacheG); });
}

SL_EXPORT void 十1o(std::uint64_t object, std::uint64_t context) {
  const char* function = SL_U8("十1o");
  if (object == 0) return;  // nothing to enter
  // Reached when there is an object to enter. An object of 0 has already returned without a
  // report, whereas 链1o below reports it.
  if (!SL_RECORD_GIVEN(context, function, kNoContext)) return;
  sl::guardedExport(function, [&] { sl::scene::enterObject(hierarchyCacheG, object, Context(context)); });
}

SL_EXPORT void 链1o(std::uint64_t object, std::uint64_t context) {
  const char* function = SL_U8("链1o");
  // Here both records are required and the object is tested first, so a call missing both is
  // reported for the object.
  if (!SL_RECORD_GIVEN(object, function, kNoObject) || !SL_RECORD_GIVEN(context, function, kNoContext)) return;
  sl::guardedExport(function, [&] { sl::scene::linkObject(hierarchyCacheG, object, Context(context)); });
}

// Takes the scene itself where the entering and linking exports take a context; passing a context
// address here would have it read as a scene.
SL_EXPORT void 一1o(std::uint64_t object, std::uint64_t scene) {
  const char* function = SL_U8("一1o");
  if (!SL_RECORD_GIVEN(object, function, kNoObject) || !SL_RECORD_GIVEN(scene, function, kNoScene)) return;
  sl::guardedExport(function, [&] { sl::scene::takeObjectOut(hierarchyCacheG, object, Scene(scene)); });
}

// No record is tested at this level: both addresses go to checkSubtree as they came, and 0 is the
// guard's neutral value.
SL_EXPORT std::int32_t i凷空o(std::uint64_t context, std::uint64_t object) {
  return sl::guardedExport(SL_U8("i凷空o"), 0, [&] {
    return sl::scene::checkSubtree(hierarchyCacheG, Context(context), object);
  });
}

// The same check as i凷空o for a caller that holds a scene and no context.
SL_EXPORT std::int32_t i凷空1场o(std::uint64_t scene, std::uint64_t object) {
  return sl::guardedExport(SL_U8("i凷空1场o"), 0, [&] {
    return sl::scene::checkSubtreeInScene(hierarchyCacheG, Scene(scene), object);
  });
}

SL_EXPORT std::int32_t 卩o(std::uint64_t object) {
  const char* function = SL_U8("卩o");
  // A missing object is reported and answers 0, the same as an object that does not look alive.
  if (!SL_RECORD_GIVEN(object, function, kNoObject)) return 0;
  return sl::guardedExport(function, 0, [&] {
    return sl::scene::objectLooksAlive(sl::host::Ref<sl::host::Object>(object)) ? 1 : 0;
  });
}

// Gives the address of the cache's own member, not a copy, so the caller sees later changes to the
// cache through it. Taking an address reads no record, so no guard is needed.
SL_EXPORT std::uint64_t Mo父VpareG巜() { return reinterpret_cast<std::uint64_t>(&hierarchyCacheG.Mo父VpareG); }
