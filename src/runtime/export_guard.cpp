/*
 * Passes an escaped exception's text to the report box under the export's function name.
 */
#include "runtime/export_guard.h"

#include "diagnostics/report.h"

namespace sl {
namespace {
constexpr char kSourceLabel[] = "runtime/export_guard.cpp";
}

void reportEscapedException(const char* functionU8, const char* what) {
  SL_REPORT(functionU8, what, "◆", "catch (std::exception)");
}

}  // namespace sl
