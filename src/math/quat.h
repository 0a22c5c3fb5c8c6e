// Quaternions in the host's order: w, x, y, z.
#pragma once

#include <cmath>
#include <type_traits>

namespace sl {

struct quat {
  float w, x, y, z;
};

static_assert(sizeof(quat) == 4 * sizeof(float) && std::is_trivial_v<quat>);

// Scales q to unit length and returns its former length; a zero quaternion
// becomes the 180° turn about X, (0, 1, 0, 0), as the host's normalize_qt does.
inline float normalize_qt(quat& q) {
  const float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  if (len != 0.0f) {
    const float inv = 1.0f / len;
    q = {q.w * inv, q.x * inv, q.y * inv, q.z * inv};
  } else {
    q = {0.0f, 1.0f, 0.0f, 0.0f};
  }
  return len;
}

}  // namespace sl
