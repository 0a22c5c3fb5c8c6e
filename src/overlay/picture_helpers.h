// Small helpers of the add-on's drawing code: the grey value of a pixel and
// one pixel read from a picture in memory.
#pragma once

#include <cstdint>

namespace sl::overlay {

// The mean of r, g, b and a (alpha counts), or 1 minus it when inverted.
float greyValue(const float rgba[4], bool invert);

// Copies the four 32-bit values from index y * width * 4 + x of the picture:
// x counts values, not pixels, as the add-on addresses its pictures.
void pixelValue(const std::uint32_t* image, std::uint32_t width, std::uint32_t x, std::uint32_t y,
                std::uint32_t out[4]);

}  // namespace sl::overlay
