// Binding to the host's current context.
#include "exports/exports.h"
#include "runtime/host_context.h"

using sl::host::Ref;
using Context = Ref<sl::host::bContext>;

SL_EXPORT void SetMain(std::uint64_t context) { sl::bindContext(Context(context)); }

SL_EXPORT std::int32_t iDiffMain(std::uint64_t context) { return sl::rebindOnMainChange(Context(context)); }

SL_EXPORT std::int32_t iDiffScene(std::uint64_t context) { return sl::rebindOnSceneChange(Context(context)); }
