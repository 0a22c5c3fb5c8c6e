#include "math/axis_frame.h"

#include "diagnostics/console.h"

namespace sl {
namespace {

// What the frame builders keep between calls: the last axes, and the
// working matrix both builders fill.
struct AxisFrameG {
  float3 axes[3];
  mat4 matrix;
};

AxisFrameG axisFrameG{};

constexpr const char* kCollinearMessages[3] = {
    "!!! 两向量成一直线 X\n",
    "!!! 两向量成一直线 Y\n",
    "!!! 两向量成一直线 Z\n",
};

// Axis i as the cross product of the next two in cyclic order, when both
// can give a direction.
void crossIntoAxis(int i) {
  float3* axes = axisFrameG.axes;
  const float3& a = axes[(i + 1) % 3];
  const float3& b = axes[(i + 2) % 3];
  if (!isDegenerate(a) && !isDegenerate(b)) axes[i] = cross(a, b);
}

// Fills columns 0 to 2 of the working matrix (column 3 stays (0, 0, 0, 1)),
// or leaves it the identity and gives false when an absent axis collapses.
bool buildFrame(const float3* x, const float3* y, const float3* z, int mode, const float3* scale) {
  AxisFrameG& g = axisFrameG;
  g.matrix = kUnitMat4;
  const float3* given[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    if (given[i] != nullptr) g.axes[i] = *given[i];
  }
  for (int i = 0; i < 3; ++i) {
    if (given[i] != nullptr) continue;
    crossIntoAxis(i);
    if (isDegenerate(g.axes[i])) {
      printCollinearAxis(i);
      return false;
    }
  }
  if (mode >= 0 && mode <= 2) crossIntoAxis(mode);
  for (float3& axis : g.axes) axis = unitOrZero(axis);
  if (scale != nullptr && scale->y != 1.0f) {
    g.axes[0] *= scale->x;
    g.axes[1] *= scale->y;
    g.axes[2] *= scale->z;
  }
  for (int i = 0; i < 3; ++i) setColumn(g.matrix, i, g.axes[i]);
  return true;
}

}  // namespace

void printCollinearAxis(int axis) { consolef("%s", kCollinearMessages[axis]); }

bool mat4_from_axes(mat4& out, const float3* x, const float3* y, const float3* z,
                    const float3* location, int mode, const float3* scale) {
  const bool built = buildFrame(x, y, z, mode, scale);
  if (built && location != nullptr) setColumn(axisFrameG.matrix, 3, *location);
  out = axisFrameG.matrix;
  return built;
}

bool mat3_from_axes(mat3& out, const float3* x, const float3* y, const float3* z, int mode,
                    const float3* scale) {
  const bool built = buildFrame(x, y, z, mode, scale);
  for (int i = 0; i < 3; ++i) setColumn(out, i, column(axisFrameG.matrix, i));
  return built;
}

}  // namespace sl
