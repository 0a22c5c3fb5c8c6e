/*
 * Picks real, double or complex roots by the sign of the discriminant.
 */
#include "math/solve_quadratic.h"

#include <cmath>

namespace sl {

void solve_quadratic(double a, double b, double c, std::vector<double>& out) {
  if (out.size() < 2) out.resize(2);
  const double d = b * b - 4.0 * a * c;
  if (d > 0.0) {
    const double root = std::sqrt(d);
    out[0] = (-b + root) / (2.0 * a);
    out[1] = (-b - root) / (2.0 * a);
    return;
  }
  out[0] = out[1] = -b / (2.0 * a);
  // For 1, 2, 5, d is -16: out holds -1 and 2.
  if (d != 0.0) out[1] = std::sqrt(-d) / (2.0 * a);
}

}  // namespace sl
