// Hair that arrives as plain arrays: the points of every strand end to end
// and per strand the index of its first point. Parents only; no children.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "hair/strands/hair_source.h"
#include "math/vector.h"

namespace sl::hair {

// Whether offsets hold curveCount + 1 first point indices over pointCount
// points: from 0, never decreasing, the last one the point count.
bool validStrandOffsets(std::span<const std::int32_t> offsets, std::size_t pointCount);

class PlainHair final : public HairSource {
 public:
  // offsets as validStrandOffsets asks; key as HairSource::key, or 0 for
  // the address of this source, which stays its key for as long as it lives.
  PlainHair(std::vector<float3> points, std::vector<std::int32_t> offsets, std::uint64_t key);
  PlainHair(const PlainHair&) = delete;
  PlainHair& operator=(const PlainHair&) = delete;
  std::uint64_t key() const override { return key_ != 0 ? key_ : reinterpret_cast<std::uint64_t>(this); }
  // Replaces the strands with positions (3 floats a point) and offsets;
  // gives false and keeps those it held when the offsets do not fit them.
  bool assign(std::span<const float> positions, std::span<const std::int32_t> offsets);
  HairCounts counts() const override;
  void load(卍头发& hair, runtime::WorkerPool* pool) const override;
  void copyParents(PerHairPoints& table, runtime::WorkerPool* pool) const override;
  int largestParentPointCount() const override;

 private:
  std::span<const float3> strand(std::size_t i) const;

  std::vector<float3> points_;
  std::vector<std::int32_t> offsets_;
  std::uint64_t key_;
};

}  // namespace sl::hair
