// Single-precision 3D vectors in the host's layout: a float3 is three
// consecutive floats, so it copies to and from a host float[3] unchanged.
#pragma once

#include <cmath>
#include <type_traits>

namespace sl {

struct float3 {
  float x, y, z;

  friend constexpr bool operator==(const float3&, const float3&) = default;
};

static_assert(sizeof(float3) == 3 * sizeof(float) && std::is_trivial_v<float3> &&
              std::is_standard_layout_v<float3>);

// Below this squared length a vector counts as degenerate: cross products and
// directions are not taken from it.
inline constexpr float kDegenerateLengthSquared = 1e-7f;

// Below this length the guarded normalise gives the zero vector.
inline constexpr float kNormalizeMinLength = 1e-6f;

constexpr float3 operator+(const float3& a, const float3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr float3 operator-(const float3& a, const float3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr float3 operator-(const float3& a) { return {-a.x, -a.y, -a.z}; }
constexpr float3 operator*(const float3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr float3 operator*(float s, const float3& a) { return a * s; }
constexpr float3& operator+=(float3& a, const float3& b) { return a = a + b; }
constexpr float3& operator-=(float3& a, const float3& b) { return a = a - b; }
constexpr float3& operator*=(float3& a, float s) { return a = a * s; }

constexpr float dot(const float3& a, const float3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

constexpr float3 cross(const float3& a, const float3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

constexpr float lengthSquared(const float3& v) { return dot(v, v); }
inline float length(const float3& v) { return std::sqrt(lengthSquared(v)); }

constexpr bool isDegenerate(const float3& v) { return lengthSquared(v) < kDegenerateLengthSquared; }

// The unit vector along v, or (0, 0, 0) when v is shorter than 1e-6.
inline float3 unitOrZero(const float3& v) {
  const float len = length(v);
  if (len < kNormalizeMinLength) return {0.0f, 0.0f, 0.0f};
  const float inv = 1.0f / len;
  return inv != 1.0f ? v * inv : v;
}

// Whether every coordinate is a finite number (no NaN, no infinity).
inline bool isFinite(const float3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether b lies farther than limit from a on any axis (outside the box of
// half-size limit around a).
inline bool outsideBox(const float3& a, const float3& b, float limit) {
  return std::fabs(a.x - b.x) > limit || std::fabs(a.y - b.y) > limit || std::fabs(a.z - b.z) > limit;
}

// Normalises v in place and returns its inverse length. No zero guard: the
// caller has ruled out a zero vector (isDegenerate) before.
inline float normalize_v3_inv(float3& v) {
  const float inv = 1.0f / std::sqrt(lengthSquared(v));
  if (inv != 1.0f) v *= inv;
  return inv;
}

}  // namespace sl
