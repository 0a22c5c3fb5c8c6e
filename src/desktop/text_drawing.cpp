/*
 * Packs an RGB triple into one colour value and draws text with it through a device context that
 * the caller keeps between calls.
 */
#include "desktop/text_drawing.h"

namespace sl::desktop {

std::uint32_t colourRefOf(const std::int32_t* rgb) {
  const auto byte = [](std::int32_t v) { return static_cast<std::uint32_t>(v) & 0xFFu; };
  // Red lands in the lowest byte: {255, 155, 155} gives 0x009B9BFF, while 256 counts as 0 and -1
  // as 255.
  return byte(rgb[0]) | byte(rgb[1]) << 8 | byte(rgb[2]) << 16;
}

int drawWindowText(const char* text, int x, int y, platform::Handle window, platform::Handle* dcCache,
                   const std::int32_t* rgb, int mode) {
  if (*dcCache == nullptr) *dcCache = platform::windowDc(window);
  return platform::drawText(*dcCache, x, y, text, mode, colourRefOf(rgb));
}

}  // namespace sl::desktop
