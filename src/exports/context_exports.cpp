// Binding to the host's current context.
#include "diagnostics/report.h"
#include "exports/exports.h"
#include "runtime/export_guard.h"
#include "runtime/host_context.h"

using sl::host::Ref;
using Context = Ref<sl::host::bContext>;

namespace {
constexpr char kSourceLabel[] = "exports/context_exports.cpp";
constexpr char kNoContext[] = "C 二二 Ψ0";
}  // namespace

SL_EXPORT void SetMain(std::uint64_t context) {
  // A zero address stops here, so bindContext is not called and the present binding stays.
  if (!SL_RECORD_GIVEN(context, "SetMain", kNoContext)) return;
  sl::guardedExport("SetMain", [&] { sl::bindContext(Context(context)); });
}

SL_EXPORT std::int32_t iDiffMain(std::uint64_t context) {
  // A missing context is reported and gives 0 without any attempt to rebind; otherwise the result
  // of rebindOnMainChange is passed on.
  if (!SL_RECORD_GIVEN(context, "iDiffMain", kNoContext)) return 0;
  return sl::guardedExport("iDiffMain", 0, [&] { return sl::rebindOnMainChange(Context(context)); });
}

SL_EXPORT std::int32_t iDiffScene(std::uint64_t context) {
  if (!SL_RECORD_GIVEN(context, "iDiffScene", kNoContext)) return 0;
  // This is the scene counterpart of iDiffMain, with the same check and the same 0 for a missing
  // context.
  return sl::guardedExport("iDiffScene", 0, [&] { return sl::rebindOnSceneChange(Context(context)); });
}
