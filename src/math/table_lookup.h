// Function values from precomputed tables of 1000 keys, 0.001 to 1.000 in
// steps of 0.001, as the curve handles are built: the key nearest the
// argument answers. Negative arguments go through symmetry; arguments whose
// magnitude rounds to no key (below 0.0005, or past 1.0005) get the exact
// function. Results agree with the exact functions to within the key step.
#pragma once

namespace sl {

float tableAcos(float x);    // arguments in [−1, 1]
float tableCos(float x);
float tableSquare(float x);

}  // namespace sl
