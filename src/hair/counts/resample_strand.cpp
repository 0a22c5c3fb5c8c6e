#include "hair/counts/resample_strand.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "diagnostics/console.h"

namespace sl::hair {
namespace {

constexpr float kPi = 3.1415927f;
// Sums looked at side by side in the walk along a strand.
constexpr std::size_t kWalkWindow = 8;

// The count - 1 gaps that sum to total: gap k (from 1) is
// spacing × even + k × step, or even for spacing 1.
struct Gaps {
  float even;
  float step;
  float spacing;

  float gap(int k) const { return spacing == 1.0f ? even : spacing * even + static_cast<float>(k) * step; }
};

Gaps gapsOf(int count, float total, float spacing) {
  Gaps g{total / static_cast<float>(count - 1), 0.0f, spacing};
  if (spacing != 1.0f) {
    g.step = (1.0f - spacing) * total / (static_cast<float>(count) * static_cast<float>(count - 1) / 2.0f);
  }
  return g;
}

// The index j of the segment that holds distance d: the last running sum
// at or below d, as upper_bound finds it. The distances of a strand mostly
// grow, so the search walks on from the last segment found (hint) whenever
// the sums are known to be sorted (finite) and d lies at or past the hint.
// The walk counts the sums at or below d a window at a time, without a
// branch per sum: sorted sums put those first, and the window runs into the
// padding of infinities past the last sum (which no finite d reaches) at
// the end. sums.size() is the count of sums, padded holds them padded.
std::size_t segmentAt(std::span<const float> sums, const float* padded, bool sorted, float d, std::size_t hint) {
  if (sorted && hint < sums.size() && sums[hint] <= d) {
    for (;;) {
      std::size_t below = 0;
      for (std::size_t w = 1; w <= kWalkWindow; ++w) below += !(d < padded[hint + w]) ? 1 : 0;
      hint += below;
      if (below < kWalkWindow) break;
    }
    return std::min(hint, sums.size() - 1);
  }
  const auto it = std::upper_bound(sums.begin(), sums.end(), d);
  return it == sums.begin() ? 0 : static_cast<std::size_t>(it - sums.begin()) - 1;
}

// The point at distance d along the polyline whose running lengths are sums,
// on segment j.
float3 pointOnSegment(std::span<const float3> source, std::span<const float> sums, float d, std::size_t j) {
  if (j + 1 >= source.size()) return source.back();
  const float segment = sums[j + 1] - sums[j];
  const float t = segment > 0.0f ? (d - sums[j]) / segment : 0.0f;
  return source[j] + (source[j + 1] - source[j]) * t;
}

// The angle at p between the directions to a and b, in degrees.
float angleDegrees(const float3& p, const float3& a, const float3& b) {
  if (a == b) consolef("★Λ v 二二 v壹\n");
  const float c = std::clamp(dot(unitOrZero(a - p), unitOrZero(b - p)), -1.0f, 1.0f);
  return std::acos(c) * 180.0f / kPi;
}

bool listed(const std::vector<int>& list, int i) {
  if (list.empty()) {
    consolef("★罒Vector Vt.empty()= %d\n", 1);
    return false;
  }
  return std::find(list.begin(), list.end(), i) != list.end();
}

// Marks inner points where the hair runs straighter than the threshold. A
// point after a marked one is marked only if the hair also runs straight
// when the marked one is gone.
void markStraightPoints(const std::vector<float3>& p, float threshold, std::vector<int>& angleList) {
  const auto at = [&](int k) { return p[static_cast<std::size_t>(k)]; };
  for (int i = 1; i + 1 < static_cast<int>(p.size()); ++i) {
    if (angleDegrees(at(i), at(i - 1), at(i + 1)) <= threshold) continue;
    if (listed(angleList, i - 1) && angleDegrees(at(i), at(i - 2), at(i + 1)) <= threshold) continue;
    angleList.push_back(i);
  }
}

}  // namespace

void resampleStrand(std::span<const float3> source, int count, const ResampleOptions& options,
                    std::vector<float3>& out, std::vector<int>& angleList) {
  std::vector<float> sums;
  resampleStrand(source, count, options, out, angleList, sums);
}

void resampleStrand(std::span<const float3> source, int count, const ResampleOptions& options,
                    std::vector<float3>& out, std::vector<int>& angleList, std::vector<float>& sums) {
  out.clear();
  if (source.empty() || count < 1) return;
  const bool plainCopy = static_cast<int>(source.size()) == count && !options.fromCurve && !options.angleTest &&
                         options.spacing == 1.0f;
  if (plainCopy) {
    out.assign(source.begin(), source.end());
    return;
  }
  out.push_back(source.front());
  if (count == 1) return;

  // The segment lengths first (independent of each other), then their
  // running sums, in order; infinities pad the list for the walk.
  const std::size_t n = source.size();
  sums.resize(n + kWalkWindow);
  sums[0] = 0.0f;
  for (std::size_t j = 1; j < n; ++j) sums[j] = length(source[j] - source[j - 1]);
  for (std::size_t j = 1; j < n; ++j) sums[j] = sums[j - 1] + sums[j];
  std::fill(sums.begin() + static_cast<std::ptrdiff_t>(n), sums.end(), std::numeric_limits<float>::infinity());
  const std::span<const float> running(sums.data(), n);
  const float total = running.back();
  // A NaN length makes every later sum NaN and an infinite one the last, so
  // a finite total means finite, growing sums.
  const bool sorted = std::isfinite(total);
  const Gaps gaps = gapsOf(count, total, options.spacing);
  float d = 0.0f;
  std::size_t j = 0;
  for (int k = 1; k < count - 1; ++k) {
    d += gaps.gap(k);
    const float at = std::clamp(d, 0.0f, total);
    j = segmentAt(running, sums.data(), sorted, at, j);
    out.push_back(pointOnSegment(source, running, at, j));
  }
  out.push_back(source.back());
  if (options.angleTest) markStraightPoints(out, options.angleThreshold, angleList);
}

}  // namespace sl::hair
