// A rectangle of a device context filled with a multi-colour linear
// gradient, top to bottom. Windows paints it with GDI+, which the host
// process has started; elsewhere there is no device context to paint.
#pragma once

#include <cstdint>

namespace sl::platform {

// A GDI+ integer rectangle.
struct GradientRect {
  std::int32_t x;
  std::int32_t y;
  std::int32_t width;
  std::int32_t height;
};

// GDI+ statuses the library names.
inline constexpr std::int32_t kGdiplusOk = 0;
inline constexpr std::int32_t kGdiplusInvalidParameter = 2;
inline constexpr std::int32_t kGdiplusNotImplemented = 6;

// Fills rect of the device context held in dcCell: opaque yellow to opaque
// red, or, with a count above 0 and colours given, the preset blend of count
// ARGB colours at their positions (0 to 1, increasing). Gives the GDI+
// status of the last step, the deletion of the graphics object; every step
// runs whatever the one before returned. Without GDI+ it touches nothing and
// gives kGdiplusNotImplemented.
std::int32_t fillGradientRect(const std::uint64_t* dcCell, const GradientRect& rect, const std::uint32_t* colours,
                              const float* positions, std::int32_t count);

}  // namespace sl::platform
