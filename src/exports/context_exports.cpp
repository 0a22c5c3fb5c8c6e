// Binding to the host's current context.
#include "exports/exports.h"
#include "runtime/host_context.h"
#include "runtime/report.h"

using sl::host::Ref;
using Context = Ref<sl::host::bContext>;

namespace {
constexpr char kSourceLabel[] = "exports/context_exports.cpp";
constexpr char kNoContext[] = "C 二二 Ψ0";
}  // namespace

SL_EXPORT void SetMain(std::uint64_t context) {
  if (SL_RECORD_GIVEN(context, "SetMain", kNoContext)) sl::bindContext(Context(context));
}

SL_EXPORT std::int32_t iDiffMain(std::uint64_t context) {
  return SL_RECORD_GIVEN(context, "iDiffMain", kNoContext) ? sl::rebindOnMainChange(Context(context)) : 0;
}

SL_EXPORT std::int32_t iDiffScene(std::uint64_t context) {
  return SL_RECORD_GIVEN(context, "iDiffScene", kNoContext) ? sl::rebindOnSceneChange(Context(context)) : 0;
}
