// The pool's threads as the ranges of the host checks' long scans.
#pragma once

#include <cstddef>

#include "host/mesh_view.h"
#include "runtime/worker_pool.h"

namespace sl::runtime {

class PoolScanRanges final : public host::ScanRanges {
 public:
  explicit PoolScanRanges(WorkerPool& pool) : pool_(pool) {}
  std::size_t rangeCount(std::size_t count) const override { return pool_.rangeCount(count, kItemsPerRange); }
  void run(std::size_t count, const Scan& scan) const override { pool_.forRanges(count, kItemsPerRange, scan); }

 private:
  // A range's items: a check reads a few bytes of each.
  static constexpr std::size_t kItemsPerRange = std::size_t{1} << 15;
  WorkerPool& pool_;
};

// The mesh checked as host::checkMesh does, its long scans on the pool's
// threads when it has several.
inline host::CheckedMesh checkMeshOn(WorkerPool* pool, host::Ref<host::Mesh> mesh,
                                     host::MeshWalk walk = host::MeshWalk::faces) {
  if (pool == nullptr || pool->threads() <= 1) return host::checkMesh(mesh, walk);
  const PoolScanRanges ranges(*pool);
  return host::checkMesh(mesh, walk, &ranges);
}

}  // namespace sl::runtime
