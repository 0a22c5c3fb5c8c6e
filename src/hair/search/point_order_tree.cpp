#include "hair/search/point_order_tree.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace sl::hair {
namespace {

float3 lower(const float3& a, const float3& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
float3 upper(const float3& a, const float3& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// Spreads the low 21 bits of v to every third bit.
std::uint64_t spread(std::uint64_t v) {
  v &= 0x1fffff;
  v = (v | v << 32) & 0x1f00000000ffffull;
  v = (v | v << 16) & 0x1f0000ff0000ffull;
  v = (v | v << 8) & 0x100f00f00f00f00full;
  v = (v | v << 4) & 0x10c30c30c30c30c3ull;
  v = (v | v << 2) & 0x1249249249249249ull;
  return v;
}

}  // namespace

std::vector<int> spatialOrder(std::span<const float3> points) {
  float3 lo = points.empty() ? float3{0, 0, 0} : points[0];
  float3 hi = lo;
  for (const float3& p : points) {
    lo = lower(lo, p);
    hi = upper(hi, p);
  }
  const auto cell = [](float v, float from, float to) {
    const double span = static_cast<double>(to) - static_cast<double>(from);
    const double t = span > 0.0 ? (static_cast<double>(v) - static_cast<double>(from)) / span : 0.0;
    return static_cast<std::uint64_t>(std::clamp(t, 0.0, 1.0) * 2097151.0);
  };
  std::vector<std::pair<std::uint64_t, int>> keyed(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float3& p = points[i];
    const std::uint64_t code =
        spread(cell(p.x, lo.x, hi.x)) | spread(cell(p.y, lo.y, hi.y)) << 1 | spread(cell(p.z, lo.z, hi.z)) << 2;
    keyed[i] = {code, static_cast<int>(i)};
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<int> order(points.size());
  for (std::size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].second;
  return order;
}

PointOrderTree::PointOrderTree(std::span<const float3> points, std::size_t runLength)
    : points_(points), runLength_(std::clamp<std::size_t>(runLength, 1, kLongRun)) {
  for (const float3& p : points) {
    if (!isFinite(p)) {
      usable_ = false;
      return;
    }
  }
  const std::size_t runs = (points.size() + runLength_ - 1) / runLength_;
  while (leafCount_ < runs) leafCount_ *= 2;
  // Leaves past the last point keep an empty box; the walk never enters them.
  lo_.assign(2 * leafCount_, {0, 0, 0});
  hi_.assign(2 * leafCount_, {0, 0, 0});
  for (std::size_t leaf = 0; leaf < runs; ++leaf) {
    const std::size_t first = leaf * runLength_;
    const std::size_t last = std::min(first + runLength_, points.size());
    float3 lo = points[first];
    float3 hi = points[first];
    for (std::size_t j = first + 1; j < last; ++j) {
      lo = lower(lo, points[j]);
      hi = upper(hi, points[j]);
    }
    lo_[leafCount_ + leaf] = lo;
    hi_[leafCount_ + leaf] = hi;
  }
  for (std::size_t node = leafCount_ - 1; node >= 1; --node) {
    const std::size_t left = 2 * node;
    const std::size_t right = left + 1;
    // A half that starts past the last point holds none.
    std::size_t firstLeaf = right;
    while (firstLeaf < leafCount_) firstLeaf *= 2;
    const bool rightHolds = firstLeaf - leafCount_ < runs;
    lo_[node] = rightHolds ? lower(lo_[left], lo_[right]) : lo_[left];
    hi_[node] = rightHolds ? upper(hi_[left], hi_[right]) : hi_[left];
  }
}

}  // namespace sl::hair
