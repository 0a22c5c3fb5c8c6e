// How a strip changes along its hair: the width from root over the middle to
// the tip, and the V coordinate from the root (0.995) to the tip (0.005).
#pragma once

#include <span>
#include <vector>

namespace sl::hair {

struct WidthProfile {
  float root;      // "fp根宽"
  float middle;    // "fp中宽"
  float tip;       // "fp尾宽"
  float exponent;  // "fp宽指数"
};

// The hair's middle index: max(1, (n − 1) / 2).
float middleIndex(int pointCount);

// Width at point i of a hair of pointCount points: root and tip width at the
// ends, the middle width at the middle index, and between them the
// difference shrinking with the distance share raised to exponent + 1.
float widthAt(const WidthProfile& w, int i, int pointCount);

// V at point i of a hair of pointCount points, from 0.995 at the root down to
// 0.005 at the tip; uvScale ("fpUV缩放因子") bends the spacing, 1 keeps it
// even, below 1 the rows crowd towards the middle. Scales above 1 (or not a
// number) count as 1.
float rowV(int i, int pointCount, float uvScale);

// The largest UV scale whose Vs stay inside the atlas.
inline constexpr float kLargestUvScale = 1.0f;

// The UV scale rowV works with: a larger one is said on the console and
// taken as kLargestUvScale.
float uvScaleInAtlas(float uvScale);

// The widths and Vs of every point of a hair, by its point count: made once
// per count and build, as a build's hairs share a few counts.
class PointProfiles {
 public:
  PointProfiles(const WidthProfile& width, float uvScale) : width_(width), uvScale_(uvScale) {}

  // widthAt and rowV of points 0 to pointCount − 1; pointCount at least 1.
  std::span<const float> widths(int pointCount);
  std::span<const float> vs(int pointCount);

 private:
  WidthProfile width_;
  float uvScale_;
  std::vector<std::vector<float>> widths_;  // by point count
  std::vector<std::vector<float>> vs_;
};

}  // namespace sl::hair
