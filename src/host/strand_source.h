// Hair strands from a source that is not a particle system (hair curves),
// laid out as a hair particle system of the active host build: one particle
// per curve with the curve's points as its hair keys, in world space, and no
// children. The hair readers then take the strands as they take the host's
// own systems, and the per-system tables are keyed by the record's address,
// which stays the same for as long as the source lives.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "host/records.h"

namespace sl::host {

class StrandSource {
 public:
  StrandSource();

  // Replaces the strands: positions holds pointCount xyz triples, offsets
  // the curveCount + 1 first point indices (the last one is pointCount).
  // Gives false and keeps the strands it held when the offsets do not start
  // at 0, decrease, or end elsewhere than at the point count.
  bool assign(std::span<const float> positions, std::span<const std::int32_t> offsets);

  Ref<ParticleSystem> system() const;

 private:
  std::unique_ptr<std::uint64_t[]> system_;
  std::unique_ptr<std::uint64_t[]> settings_;
  std::vector<std::uint64_t> particles_;
  std::vector<std::uint64_t> keys_;
};

// Whether offsets describe curves over pointCount points (see assign).
bool validCurveOffsets(std::span<const std::int32_t> offsets, std::size_t pointCount);

}  // namespace sl::host
