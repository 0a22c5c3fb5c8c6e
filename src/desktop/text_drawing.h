// Text drawn into a window's device context.
#pragma once

#include <cstdint>

#include "platform/desktop.h"

namespace sl::desktop {

// Colours as the add-on gives them: r, g, b of which only the low byte
// counts.
std::uint32_t colourRefOf(const std::int32_t* rgb);

// Draws text at (x, y) in the colour; *dcCache, when null, becomes the
// window's device context and is kept (never released). A mode above 0
// sets the background mode first. The TextOutA result.
int drawWindowText(const char* text, int x, int y, platform::Handle window, platform::Handle* dcCache,
                   const std::int32_t* rgb, int mode);

}  // namespace sl::desktop
