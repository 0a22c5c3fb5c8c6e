#include "hair/strip/strip_profile.h"

#include <algorithm>
#include <cmath>

#include "diagnostics/console.h"

namespace sl::hair {

float middleIndex(int pointCount) { return std::max(1.0f, static_cast<float>(pointCount - 1) * 0.5f); }

float widthAt(const WidthProfile& w, int i, int pointCount) {
  if (i == 0) return w.root;
  if (i == pointCount - 1) return w.tip;
  const float c = middleIndex(pointCount);
  const float fi = static_cast<float>(i);
  if (fi < c) return std::pow((c - fi) / c, w.exponent) * ((w.root - w.middle) / c) * (c - fi) + w.middle;
  if (fi > c) return std::pow((fi - c) / c, w.exponent) * ((w.tip - w.middle) / c) * (fi - c) + w.middle;
  return w.middle;
}

float rowV(int i, int pointCount, float uvScale) {
  if (i == 0) return 0.995f;
  if (i == pointCount - 1) return 0.005f;
  const float c = middleIndex(pointCount);
  const float step = 0.99f / static_cast<float>(pointCount - 1);
  // Scales above 1 would lift the rows near the root above the root's V and
  // sink those near the tip below the tip's, out of the atlas (at 2 from
  // -0.22 to 1.22): they bend as 1 does. Scales up to 1 keep every V inside.
  const float f = uvScale <= kLargestUvScale ? uvScale : kLargestUvScale;
  const float fi = static_cast<float>(i);
  if (fi < c) return 0.5f + std::sqrt(std::max(0.01f, f * f * f * fi + f * (c - fi)) / c) * step * (c - fi);
  if (fi > c) {
    const float toTip = static_cast<float>(pointCount - i - 1);
    return 0.5f - std::sqrt(std::max(0.01f, f * f * f * toTip + f * (fi - c)) / c) * step * (fi - c);
  }
  return 0.5f;
}

float uvScaleInAtlas(float uvScale) {
  if (uvScale <= kLargestUvScale) return uvScale;
  consolef("★fpUV缩放因子= %g ＞ %g, 按 %g 算\n", static_cast<double>(uvScale), static_cast<double>(kLargestUvScale),
           static_cast<double>(kLargestUvScale));
  return kLargestUvScale;
}

namespace {

// The table of pointCount entries f(i, pointCount), made on first use.
template <class F>
std::span<const float> tableOf(std::vector<std::vector<float>>& tables, int pointCount, F f) {
  const auto n = static_cast<std::size_t>(pointCount);
  if (tables.size() <= n) tables.resize(n + 1);
  std::vector<float>& table = tables[n];
  if (table.empty()) {
    table.reserve(n);
    for (int i = 0; i < pointCount; ++i) table.push_back(f(i, pointCount));
  }
  return table;
}

}  // namespace

std::span<const float> PointProfiles::widths(int pointCount) {
  return tableOf(widths_, pointCount, [this](int i, int n) { return widthAt(width_, i, n); });
}

std::span<const float> PointProfiles::vs(int pointCount) {
  return tableOf(vs_, pointCount, [this](int i, int n) { return rowV(i, n, uvScale_); });
}

}  // namespace sl::hair
