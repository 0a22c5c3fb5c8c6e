// Resampling one hair to a number of points spread along its polyline.
#pragma once

#include <span>
#include <vector>

#include "math/vector.h"

namespace sl::hair {

struct ResampleOptions {
  float spacing = 1.0f;         // "fp节偏移": 1 even gaps, below 1 growing, above 1 shrinking to the tip
  bool fromCurve = false;       // the source points are a sampled curve
  bool angleTest = false;       // "bp夹角精减": mark points where the hair runs straight
  float angleThreshold = 0.0f;  // degrees; points whose angle is above it are marked
};

// Places count points along source: the first and last on the source's ends,
// the inner ones at running sums of the gaps. With the angle test on, the
// indices of the marked inner points are appended to angleList in order.
void resampleStrand(std::span<const float3> source, int count, const ResampleOptions& options,
                    std::vector<float3>& out, std::vector<int>& angleList);
// The same, with the running lengths' buffer kept by the caller across hairs.
void resampleStrand(std::span<const float3> source, int count, const ResampleOptions& options,
                    std::vector<float3>& out, std::vector<int>& angleList, std::vector<float>& sums);

}  // namespace sl::hair
