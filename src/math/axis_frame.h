// Frames from axis vectors, for the bone alignment tools.
//
// Exactly one of x, y, z is absent (null) and becomes the cross product of
// the other two in right-handed order (x = y × z, y = z × x, z = x × y).
// mode then recomputes one axis the same way to make the frame orthogonal:
// 0 the X axis, 1 the Y axis, 2 the Z axis, any other value none. Every axis
// is normalised (zero below a length of 1e-6), and scaled by scale when a
// scale is given whose y is not exactly 1.
//
// A cross product is taken only from non-degenerate inputs; otherwise the
// axis keeps its value from the previous call, since the builders remember
// their axes between calls. When the absent axis ends up degenerate, a
// "!!! 两向量成一直线 X/Y/Z" line is printed, out is the identity and the
// builders give false; they give true for a frame built from the axes.
#pragma once

#include "math/matrix.h"

namespace sl {

// Columns 0 to 2 the axes, column 3 the location or (0, 0, 0).
bool mat4_from_axes(mat4& out, const float3* x, const float3* y, const float3* z,
                    const float3* location, int mode, const float3* scale);

bool mat3_from_axes(mat3& out, const float3* x, const float3* y, const float3* z, int mode,
                    const float3* scale);

// The line of an axis (0 X, 1 Y, 2 Z) that two vectors in one line cannot
// give, for callers that find such inputs before building a frame.
void printCollinearAxis(int axis);

}  // namespace sl
