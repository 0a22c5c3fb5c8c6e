// The 4x4 inverse used wherever the host's Gauss-Jordan inversion is
// reproduced (object matrices, view matrices, bone matrices).
#pragma once

#include "math/matrix.h"

namespace sl {

// Writes the inverse of `source` into `inverse` by Gauss-Jordan elimination
// with partial pivoting: for each index i the line (from i on) whose entry i
// has the largest magnitude is swapped into place in both matrices, divided by
// its pivot and eliminated from every other line. The lines are the first
// subscript of mat4::m, as the host walks its arrays.
//
// Returns false when a pivot is zero; `inverse` then holds the partial result
// reached before that column, which callers that must not spread it discard.
bool gaussJordanInverse(const mat4& source, mat4& inverse);

}  // namespace sl
