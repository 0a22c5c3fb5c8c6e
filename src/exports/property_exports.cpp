// The scene's check flag, property presence and creation, and the stored name.
#include "diagnostics/report.h"
#include "exports/exports.h"
#include "exports/scene_export_terms.h"
#include "runtime/export_guard.h"
#include "runtime/host_context.h"
#include "scene/hierarchy_build.h"
#include "scene/id_property_checks.h"

using namespace sl::scene::exports;

namespace {

constexpr char kSourceLabel[] = "exports/property_exports.cpp";
// Means a null context or a context without a scene, and is kept apart from -1, the fallback
// handed to the guard.
constexpr std::int32_t kNoContextAnswer = -2;

// Shared body of the three flag exports, which differ only in the use they pass; at carries the
// calling export's name, so reports name that export and not this helper.
std::int32_t useCheckFlag(std::uint64_t context, sl::scene::CheckFlag use, const sl::SourceLocation& at) {
  // A null context is answered before sceneOf reads it, and without a report from here; a missing
  // scene goes through the reporting check.
  if (context == 0) return kNoContextAnswer;
  const auto scene = sl::scene::sceneOf(Context(context));
  if (!SL_RECORD_GIVEN(scene.addr(), at.function, kNoScene)) return kNoContextAnswer;
  return sl::guardedExport(at.function, -1, [&] {
    // The scene is noted in the current context before the flag is touched, and it stays noted
    // after the call returns.
    sl::currentContextG.sceneG = scene;
    return sl::scene::useCheckFlag(scene, use, at);
  });
}

}  // namespace

SL_EXPORT std::int32_t i1属性(std::uint64_t context) {
  return useCheckFlag(context, sl::scene::CheckFlag::set, SL_HERE(SL_U8("i1属性")));
}

SL_EXPORT std::int32_t i〇属性(std::uint64_t context) {
  return useCheckFlag(context, sl::scene::CheckFlag::clear, SL_HERE(SL_U8("i〇属性")));
}

SL_EXPORT std::int32_t i属性检测(std::uint64_t context) {
  return useCheckFlag(context, sl::scene::CheckFlag::read, SL_HERE(SL_U8("i属性检测")));
}

// The slot arrives as a plain integer address and is reinterpreted only once both it and the name
// are known to be non-null.
SL_EXPORT std::int32_t 卩属性(const char* name, std::uint64_t slot) {
  const char* function = SL_U8("卩属性");
  if (!SL_RECORD_GIVEN(name, function, "s 二二 Ψ0") || !SL_RECORD_GIVEN(slot, function, kNoSlot)) return 0;
  return sl::guardedExport(function, 0, [&] {
    return sl::scene::groupHoldsName(name, reinterpret_cast<sl::PropertySlot>(slot));
  });
}

SL_EXPORT void ΔΔ创建字典属性(std::uint64_t, std::uint64_t block) {
  const char* function = SL_U8("ΔΔ创建字典属性");
  if (!SL_RECORD_GIVEN(block, function, "ID 二二 Ψ0")) return;
  sl::guardedExport(function, [&] {
    sl::scene::createTagProperty(sl::host::Ref<sl::host::ID>(block), sl::scene::debugLogPath());
  });
}

// Fills the same storedNameG that GetNameS copies from, so the name outlasts this call.
SL_EXPORT std::int32_t SetNameS(const char* text) {
  if (!SL_RECORD_GIVEN(text, "SetNameS", "s 二二 Ψ0")) return 0;
  return sl::scene::storeName(sl::scene::storedNameG, text);
}

SL_EXPORT std::int32_t GetNameS(char* buffer) {
  if (!SL_RECORD_GIVEN(buffer, "GetNameS", "s 二二 Ψ0")) return 0;
  return sl::scene::copyStoredName(sl::scene::storedNameG, buffer);
}
