// Four float3 side by side in the lanes of SSE2 registers, with the vector
// operations of math/vector.h done lane by lane: the same single-precision
// operations in the same order, so that every lane's result equals, bit for
// bit, what the scalar operation gives for that vector.
#pragma once

#include <emmintrin.h>

#include <cstddef>

#include "math/vector.h"

namespace sl {

struct Float3Lanes {
  __m128 x, y, z;
};

// Lane l holds v[l * stride].
inline Float3Lanes loadLanes(const float3* v, std::size_t stride = 1) {
  const float3& a = v[0];
  const float3& b = v[stride];
  const float3& c = v[2 * stride];
  const float3& d = v[3 * stride];
  return {_mm_setr_ps(a.x, b.x, c.x, d.x), _mm_setr_ps(a.y, b.y, c.y, d.y), _mm_setr_ps(a.z, b.z, c.z, d.z)};
}

// Writes lane l to out[l * stride].
inline void storeLanes(const Float3Lanes& v, float3* out, std::size_t stride = 1) {
  alignas(16) float x[4], y[4], z[4];
  _mm_store_ps(x, v.x);
  _mm_store_ps(y, v.y);
  _mm_store_ps(z, v.z);
  for (std::size_t l = 0; l < 4; ++l) out[l * stride] = {x[l], y[l], z[l]};
}

inline Float3Lanes operator+(const Float3Lanes& a, const Float3Lanes& b) {
  return {_mm_add_ps(a.x, b.x), _mm_add_ps(a.y, b.y), _mm_add_ps(a.z, b.z)};
}
inline Float3Lanes operator-(const Float3Lanes& a, const Float3Lanes& b) {
  return {_mm_sub_ps(a.x, b.x), _mm_sub_ps(a.y, b.y), _mm_sub_ps(a.z, b.z)};
}
// Each lane's vector times that lane's scalar.
inline Float3Lanes operator*(const Float3Lanes& a, __m128 s) {
  return {_mm_mul_ps(a.x, s), _mm_mul_ps(a.y, s), _mm_mul_ps(a.z, s)};
}

inline __m128 lengthSquaredLanes(const Float3Lanes& v) {
  return _mm_add_ps(_mm_add_ps(_mm_mul_ps(v.x, v.x), _mm_mul_ps(v.y, v.y)), _mm_mul_ps(v.z, v.z));
}

inline Float3Lanes crossLanes(const Float3Lanes& a, const Float3Lanes& b) {
  return {_mm_sub_ps(_mm_mul_ps(a.y, b.z), _mm_mul_ps(a.z, b.y)),
          _mm_sub_ps(_mm_mul_ps(a.z, b.x), _mm_mul_ps(a.x, b.z)),
          _mm_sub_ps(_mm_mul_ps(a.x, b.y), _mm_mul_ps(a.y, b.x))};
}

// All bits set in the lanes whose vector isDegenerate.
inline __m128 isDegenerateLanes(const Float3Lanes& v) {
  return _mm_cmplt_ps(lengthSquaredLanes(v), _mm_set1_ps(kDegenerateLengthSquared));
}

// unitOrZero in every lane.
inline Float3Lanes unitOrZeroLanes(const Float3Lanes& v) {
  const __m128 len = _mm_sqrt_ps(lengthSquaredLanes(v));
  const __m128 inv = _mm_div_ps(_mm_set1_ps(1.0f), len);
  const __m128 scaled = _mm_cmpneq_ps(inv, _mm_set1_ps(1.0f));
  const __m128 zero = _mm_cmplt_ps(len, _mm_set1_ps(kNormalizeMinLength));
  const auto axis = [&](__m128 c) {
    const __m128 unit = _mm_or_ps(_mm_and_ps(scaled, _mm_mul_ps(c, inv)), _mm_andnot_ps(scaled, c));
    return _mm_andnot_ps(zero, unit);
  };
  return {axis(v.x), axis(v.y), axis(v.z)};
}

}  // namespace sl
