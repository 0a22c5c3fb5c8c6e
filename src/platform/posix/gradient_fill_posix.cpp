// No device contexts here: the gradient fill paints nothing.
#include "platform/gradient_fill.h"

namespace sl::platform {

std::int32_t fillGradientRect(const std::uint64_t*, const GradientRect&, const std::uint32_t*, const float*,
                              std::int32_t) {
  return kGdiplusNotImplemented;
}

}  // namespace sl::platform
