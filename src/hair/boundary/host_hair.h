// A particle system read by the active build's layouts: parent hair keys in
// world space, the child path cache, and the counts of both.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "hair/strands/hair_source.h"
#include "hair/strands/strands.h"
#include "host/records.h"
#include "runtime/worker_pool.h"

namespace sl::hair {

class HostHair final : public HairSource {
 public:
  // A null system is a source without hair (its load is reported).
  explicit HostHair(host::Ref<host::ParticleSystem> system) : system_(system) {}
  std::uint64_t key() const override { return system_.addr(); }
  HairCounts counts() const override;
  void load(卍头发& hair, runtime::WorkerPool* pool) const override;
  void copyParents(PerHairPoints& table, runtime::WorkerPool* pool) const override;
  int largestParentPointCount() const override;

 private:
  // Loads strands 0 .. count - 1 by load(i), false for a strand dropped,
  // on the pool's threads when there are several; their console lines and
  // the dropped strands come in strand order.
  static DroppedStrands loadStrands(runtime::WorkerPool* pool, std::size_t count,
                                    const std::function<bool(std::size_t)>& load);

  host::Ref<host::ParticleSystem> system_;
  // Read once: the records do not change during the export call that reads them.
  mutable std::optional<HairCounts> counts_;
};

// The hair keys the first count particles of a system hold: room for a
// table of all their strands at once.
std::size_t heldKeyCount(host::Ref<host::ParticleData> particles, int count);

}  // namespace sl::hair
