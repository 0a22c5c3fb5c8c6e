// The gradient fill through the GDI+ flat API of gdiplus.dll.
#include <windows.h>

#include <gdiplus.h>

#include "platform/gradient_fill.h"

namespace sl::platform {
namespace G = Gdiplus::DllExports;

namespace {
constexpr Gdiplus::ARGB kOpaqueYellow = 0xFFFFFF00;
constexpr Gdiplus::ARGB kOpaqueRed = 0xFFFF0000;
}  // namespace

std::int32_t fillGradientRect(const std::uint64_t* dcCell, const GradientRect& rect, const std::uint32_t* colours,
                              const float* positions, std::int32_t count) {
  Gdiplus::GpGraphics* graphics = nullptr;
  // No GDI+ session is started here, so GDI+ must already be running in the process. dcCell points
  // to a 64-bit cell that holds the device context, not to the context itself.
  G::GdipCreateFromHDC(reinterpret_cast<HDC>(*dcCell), &graphics);
  const Gdiplus::GpRect area(rect.x, rect.y, rect.width, rect.height);
  Gdiplus::GpLineGradient* brush = nullptr;
  G::GdipCreateLineBrushFromRectI(&area, kOpaqueYellow, kOpaqueRed, Gdiplus::LinearGradientModeVertical,
                                  Gdiplus::WrapModeTile, &brush);
  // With entries given, the preset blend replaces yellow to red. Positions run from 0 to 1 along
  // the height: 0, 0.5 and 1 in a rectangle 100 high put the middle colour 50 down.
  if (count > 0 && colours != nullptr) G::GdipSetLinePresetBlend(brush, reinterpret_cast<const Gdiplus::ARGB*>(colours), positions, count);
  G::GdipFillRectangleI(graphics, brush, rect.x, rect.y, rect.width, rect.height);
  G::GdipDeleteBrush(brush);
  return static_cast<std::int32_t>(G::GdipDeleteGraphics(graphics));
}

}  // namespace sl::platform
