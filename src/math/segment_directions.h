// A segment's length and its unit direction both ways, for walks along a
// polyline where every segment is met from both of its ends.
#pragma once

#include "math/vector.h"

namespace sl {

struct SegmentDirections {
  float length;
  float3 forward;   // a → b
  float3 backward;  // b → a
};

// Exactly what length and unitOrZero give for b − a and for a − b (zero
// signs included: each direction comes from its own difference), for one
// square root and one division.
inline SegmentDirections segmentDirections(const float3& a, const float3& b) {
  const float3 ab = b - a;
  const float3 ba = a - b;
  const float len = length(ab);
  if (len < kNormalizeMinLength) return {len, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
  const float inv = 1.0f / len;
  if (inv == 1.0f) return {len, ab, ba};
  return {len, ab * inv, ba * inv};
}

}  // namespace sl
