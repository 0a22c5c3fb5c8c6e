// 3x3 and 4x4 float matrices stored column by column as the host stores them:
// m[column][row]. Columns 0, 1, 2 are the X, Y and Z axes of a frame; column
// 3 of a mat4 is the translation.
#pragma once

#include <type_traits>

#include "math/vector.h"

namespace sl {

struct mat3 {
  float m[3][3];
};

struct mat4 {
  float m[4][4];
};

static_assert(sizeof(mat3) == 9 * sizeof(float) && std::is_trivial_v<mat3>);
static_assert(sizeof(mat4) == 16 * sizeof(float) && std::is_trivial_v<mat4>);

inline constexpr mat3 kUnitMat3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
inline constexpr mat4 kUnitMat4{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

constexpr float3 column(const mat3& a, int c) { return {a.m[c][0], a.m[c][1], a.m[c][2]}; }
constexpr float3 column(const mat4& a, int c) { return {a.m[c][0], a.m[c][1], a.m[c][2]}; }

constexpr void setColumn(mat3& a, int c, const float3& v) {
  a.m[c][0] = v.x;
  a.m[c][1] = v.y;
  a.m[c][2] = v.z;
}

constexpr void setColumn(mat4& a, int c, const float3& v) {
  a.m[c][0] = v.x;
  a.m[c][1] = v.y;
  a.m[c][2] = v.z;
}

// The point p carried by an affine matrix (the host's mul_m4_v3).
constexpr float3 mul_m4_v3(const mat4& a, const float3& p) {
  return {p.x * a.m[0][0] + p.y * a.m[1][0] + a.m[2][0] * p.z + a.m[3][0],
          p.x * a.m[0][1] + p.y * a.m[1][1] + a.m[2][1] * p.z + a.m[3][1],
          p.x * a.m[0][2] + p.y * a.m[1][2] + a.m[2][2] * p.z + a.m[3][2]};
}

// a · b with the host's order of operations (mul_m3_m3m3).
constexpr mat3 mul_m3_m3m3(const mat3& a, const mat3& b) {
  mat3 r{};
  for (int c = 0; c < 3; ++c) {
    for (int row = 0; row < 3; ++row) {
      r.m[c][row] = b.m[c][0] * a.m[0][row] + b.m[c][1] * a.m[1][row] + b.m[c][2] * a.m[2][row];
    }
  }
  return r;
}

}  // namespace sl
