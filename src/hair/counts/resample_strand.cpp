#include "hair/counts/resample_strand.h"

#include <algorithm>
#include <cmath>

#include "diagnostics/console.h"

namespace sl::hair {
namespace {

constexpr float kPi = 3.1415927f;

// Gap k (from 1) of count - 1 gaps that sum to total.
float gapLength(int k, int count, float total, float spacing) {
  const float even = total / static_cast<float>(count - 1);
  if (spacing == 1.0f) return even;
  const float step = (1.0f - spacing) * total / (static_cast<float>(count) * static_cast<float>(count - 1) / 2.0f);
  return spacing * even + static_cast<float>(k) * step;
}

// The point at distance d along the polyline whose running lengths are sums.
float3 pointAtDistance(std::span<const float3> source, const std::vector<float>& sums, float d) {
  const auto it = std::upper_bound(sums.begin(), sums.end(), d);
  std::size_t j = it == sums.begin() ? 0 : static_cast<std::size_t>(it - sums.begin()) - 1;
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

  std::vector<float> sums(source.size(), 0.0f);
  for (std::size_t j = 1; j < source.size(); ++j) sums[j] = sums[j - 1] + length(source[j] - source[j - 1]);
  const float total = sums.back();
  float d = 0.0f;
  for (int k = 1; k < count - 1; ++k) {
    d += gapLength(k, count, total, options.spacing);
    out.push_back(pointAtDistance(source, sums, std::clamp(d, 0.0f, total)));
  }
  out.push_back(source.back());
  if (options.angleTest) markStraightPoints(out, options.angleThreshold, angleList);
}

}  // namespace sl::hair
