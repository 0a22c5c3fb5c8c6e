// Blend weights for the vertices kept around a hair root, from their
// distances: nearer vertices weigh more, the farthest kept weighs nothing,
// and the weights sum to 1, so that a field painted with one value gives a
// hair that value.
#pragma once

#include <span>

namespace sl::hair {

// Writes one weight per distance into weights (same size). One distance gets
// weight 1; otherwise the distance shares, raised to power and renormalised,
// are inverted (floored at 1e-5) and shifted so that the largest distance
// gets 0; the result is divided by its own sum, or, when every distance is
// the largest, the vertices share equally.
void inverseDistanceWeights(std::span<const float> distances, int power, std::span<float> weights);

}  // namespace sl::hair
