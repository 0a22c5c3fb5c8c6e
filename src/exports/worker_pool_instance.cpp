#include "exports/worker_pool_instance.h"

namespace sl::runtime {

WorkerPool& workerPoolG() {
#if defined(_WIN32)
  // Never destroyed: a DLL's static objects are destroyed under the loader
  // lock, where joining a thread (whose exit takes that lock) would hang the
  // host. The process ends the waiting workers with itself.
  static WorkerPool& pool = *new WorkerPool(0);
#else
  static WorkerPool pool(0);
#endif
  return pool;
}

}  // namespace sl::runtime
