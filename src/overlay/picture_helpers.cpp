#include "overlay/picture_helpers.h"

#include <cstddef>
#include <cstring>

namespace sl::overlay {

float greyValue(const float rgba[4], bool invert) {
  const float grey = (rgba[0] + rgba[1] + rgba[2] + rgba[3]) * 0.25f;
  return invert ? 1.0f - grey : grey;
}

void pixelValue(const std::uint32_t* image, std::uint32_t width, std::uint32_t x, std::uint32_t y,
                std::uint32_t out[4]) {
  // In 64 bits: a picture of 2^32 values or more is addressed without wrapping.
  const std::size_t first = std::size_t{y} * width * 4 + x;
  std::memcpy(out, image + first, 4 * sizeof(std::uint32_t));
}

}  // namespace sl::overlay
