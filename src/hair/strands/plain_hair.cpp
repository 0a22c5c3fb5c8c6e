/*
 * Serves parent strands from one flat point array cut up by offsets, which hold one entry more
 * than there are strands. Strand i runs from offsets_[i] up to offsets_[i + 1], so offsets 0, 3,
 * 3, 7 describe strands of 3, 0 and 4 points. Loading and copying keep an empty place for a strand
 * with a non-finite point, so strand numbers stay those of the source. Slicing does no checks of
 * its own and relies on offsets that satisfy validStrandOffsets.
 */
#include "hair/strands/plain_hair.h"

#include <algorithm>

#include "diagnostics/console.h"
#include "hair/strands/strands.h"

namespace sl::hair {

bool validStrandOffsets(std::span<const std::int32_t> offsets, std::size_t pointCount) {
  if (offsets.empty() || offsets.front() != 0) return false;
  if (!std::is_sorted(offsets.begin(), offsets.end())) return false;
  // Starting at 0 and never decreasing, the last offset cannot be negative here, so the cast
  // cannot wrap.
  return static_cast<std::size_t>(offsets.back()) == pointCount;
}

PlainHair::PlainHair(std::vector<float3> points, std::vector<std::int32_t> offsets, std::uint64_t key)
    : points_(std::move(points)), offsets_(std::move(offsets)), key_(key) {
  // A lone 0 stands for no strands; without it counts would give -1 parents.
  if (offsets_.empty()) offsets_.push_back(0);
}

bool PlainHair::assign(std::span<const float> positions, std::span<const std::int32_t> offsets) {
  // Both checks come before the first write, which is what keeps the old strands intact on
  // failure. Seven floats, for instance, are refused as no whole number of points.
  if (positions.size() % 3 != 0 || !validStrandOffsets(offsets, positions.size() / 3)) return false;
  points_.resize(positions.size() / 3);
  for (std::size_t i = 0; i < points_.size(); ++i)
    points_[i] = {positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]};
  offsets_.assign(offsets.begin(), offsets.end());
  return true;
}

std::span<const float3> PlainHair::strand(std::size_t i) const {
  const auto first = static_cast<std::size_t>(offsets_[i]);
  const auto end = static_cast<std::size_t>(offsets_[i + 1]);
  return std::span<const float3>(points_).subspan(first, end - first);
}

HairCounts PlainHair::counts() const {
  HairCounts c;
  c.parents = static_cast<int>(offsets_.size()) - 1;
  return c;
}

void PlainHair::load(卍头发& hair, runtime::WorkerPool* /*pool*/) const {
  hair.childCount = 0;
  // The target may still hold an earlier load, so its children are emptied as well.
  hair.children.clear();
  hair.parentCount = counts().parents;
  hair.parents.resize(static_cast<std::size_t>(hair.parentCount));
  DroppedStrands dropped;
  for (std::size_t i = 0; i < hair.parents.size(); ++i) {
    const std::span<const float3> points = strand(i);
    hair.parents[i].points.assign(points.begin(), points.end());
    if (!keepFinite(hair.parents[i])) dropped.add(static_cast<int>(i));
  }
  dropped.report();
}

void PlainHair::copyParents(PerHairPoints& table, runtime::WorkerPool* /*pool*/) const {
  const int count = counts().parents;
  consolef("psys->totpart=  %d  \n", count);
  table.clear();
  table.reserve(static_cast<std::size_t>(count), points_.size());
  DroppedStrands dropped;
  for (int i = 0; i < count; ++i) {
    const std::span<const float3> points = strand(static_cast<std::size_t>(i));
    if (finitePoints(points)) {
      table.append(points);
    } else {
      table.append(std::span<const float3>{});
      dropped.add(i);
    }
  }
  dropped.report();
}

int PlainHair::largestParentPointCount() const {
  int largest = -1;
  for (std::size_t i = 0; i + 1 < offsets_.size(); ++i) {
    const int points = offsets_[i + 1] - offsets_[i];
    // Lengths come from the offsets alone, so a strand that load would empty for a non-finite
    // point still counts in full.
    if (points > 0) largest = std::max(largest, points);
  }
  return largest;
}

}  // namespace sl::hair
