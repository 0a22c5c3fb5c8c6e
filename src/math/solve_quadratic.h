#pragma once

#include <vector>

namespace sl {

// Roots of a·x² + b·x + c = 0 in out[0] and out[1] (out grows to two entries
// when shorter). Two real roots: (−b + √D) / 2a, then (−b − √D) / 2a. A double
// root: −b / 2a twice. A complex pair: its real part −b / 2a, then its
// imaginary part √(−D) / 2a. a must not be 0.
void solve_quadratic(double a, double b, double c, std::vector<double>& out);

}  // namespace sl
