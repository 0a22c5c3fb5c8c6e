#include "hair/weights/distance_weights.h"

#include <algorithm>
#include <cmath>

namespace sl::hair {
namespace {

float sum(std::span<const float> v) {
  float s = 0.0f;
  for (float x : v) s += x;
  return s;
}

}  // namespace

void inverseDistanceWeights(std::span<const float> distances, int power, std::span<float> weights) {
  const std::size_t n = distances.size();
  if (n == 0) return;
  if (n == 1) {
    weights[0] = 1.0f;
    return;
  }
  // Vertices all on the root are equally near: equal shares, as for any
  // equal distances.
  const float total = sum(distances);
  for (std::size_t i = 0; i < n; ++i) weights[i] = total > 0.0f ? distances[i] / total : 1.0f / static_cast<float>(n);
  if (power != 1) {
    for (std::size_t i = 0; i < n; ++i) {
      weights[i] = power == 2 ? weights[i] * weights[i] : std::pow(weights[i], static_cast<float>(power));
    }
    const float powered = sum(weights);
    for (std::size_t i = 0; i < n; ++i) weights[i] /= powered;
  }
  for (std::size_t i = 0; i < n; ++i) weights[i] = 1.0f / std::max(weights[i], 1e-5f);
  const float smallest = *std::min_element(weights.begin(), weights.begin() + static_cast<std::ptrdiff_t>(n));
  for (std::size_t i = 0; i < n; ++i) weights[i] -= smallest;
  // Divided by the sum after the shift, not before: the weights then sum to 1
  // and a hair among vertices of one weight takes that weight (divided by
  // the sum before, four vertices at like distances gave a hair a small
  // share of theirs).
  const float shifted = sum(weights);
  for (std::size_t i = 0; i < n; ++i) weights[i] = shifted > 0.0f ? weights[i] / shifted : 1.0f / static_cast<float>(n);
}

}  // namespace sl::hair
