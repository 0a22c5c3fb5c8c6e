#include "math/gauss_jordan_inverse.h"

#include <cmath>
#include <utility>

namespace sl {
namespace {

// The line from `first` on with the largest |m[line][column]|; the earliest
// wins a tie, so an already good pivot is never swapped away.
int pivotLine(const mat4& m, int column, int first) {
  int best = first;
  for (int line = first + 1; line < 4; ++line) {
    if (std::fabs(m.m[line][column]) > std::fabs(m.m[best][column])) best = line;
  }
  return best;
}

void swapLines(mat4& m, int a, int b) {
  for (int k = 0; k < 4; ++k) std::swap(m.m[a][k], m.m[b][k]);
}

}  // namespace

bool gaussJordanInverse(const mat4& source, mat4& inverse) {
  mat4 work = source;
  inverse = kUnitMat4;
  for (int i = 0; i < 4; ++i) {
    const int pivot = pivotLine(work, i, i);
    if (pivot != i) {
      swapLines(work, i, pivot);
      swapLines(inverse, i, pivot);
    }
    const float divisor = work.m[i][i];
    if (divisor == 0.0f) return false;
    for (int k = 0; k < 4; ++k) {
      work.m[i][k] /= divisor;
      inverse.m[i][k] /= divisor;
    }
    for (int line = 0; line < 4; ++line) {
      if (line == i) continue;
      const float factor = work.m[line][i];
      for (int k = 0; k < 4; ++k) {
        work.m[line][k] -= work.m[i][k] * factor;
        inverse.m[line][k] -= inverse.m[i][k] * factor;
      }
    }
  }
  return true;
}

}  // namespace sl
