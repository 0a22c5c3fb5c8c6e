// Four floats side by side in one vector, the compiler's own vector type
// (what SSE2 computes in one register), for loops whose lanes are
// independent: each lane gets exactly the float operations its own scalar
// code would. The searches keep four points or four searches to a vector.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace sl {

using Quad = float __attribute__((vector_size(16)));

inline Quad quadAt(const float* values) {
  Quad q;
  std::memcpy(&q, values, sizeof q);
  return q;
}

// Four lanes of comparison results: all bits set where true.
using QuadMask = std::int32_t __attribute__((vector_size(16)));

inline Quad splat(float value) { return Quad{value, value, value, value}; }

// Lane by lane, the larger of a and b (neither NaN).
inline Quad larger(Quad a, Quad b) { return a > b ? a : b; }

// Lane by lane |q|, as std::fabs: the sign bit cleared.
inline Quad magnitude(Quad q) { return reinterpret_cast<Quad>(reinterpret_cast<QuadMask>(q) & 0x7fffffff); }

// The least lane (none NaN).
inline float leastLane(Quad q) { return std::min(std::min(q[0], q[1]), std::min(q[2], q[3])); }

}  // namespace sl
