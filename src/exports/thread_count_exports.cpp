// The threads the hair exports run their loops on.
#include "diagnostics/report.h"
#include "exports/exports.h"
#include "exports/worker_pool_instance.h"
#include "runtime/export_guard.h"

SL_EXPORT std::int32_t iΔ线程数(std::int32_t threads) {
  return sl::guardedExport(SL_U8("iΔ线程数"), std::int32_t{1},
                           [&] { return std::int32_t{sl::runtime::workerPoolG().setThreads(threads)}; });
}
