// The library's one pool of worker threads, which the exports hand to the
// loops they run: the machine's hardware threads unless iΔ线程数 sets another
// count.
#pragma once

#include "runtime/worker_pool.h"

namespace sl::runtime {

WorkerPool& workerPoolG();

}  // namespace sl::runtime
