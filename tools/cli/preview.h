// A small picture of the cards for a person to look at: a fixed
// three-quarter view from the front right and above, the strips coloured by
// strip kind and the scalp grey, shaded by a light from the viewer's upper
// left, written as PNG.
#pragma once

#include <ostream>

#include "tools/cli/card_outputs.h"

namespace sl::cli {

inline constexpr int kPreviewPixels = 512;

// The caller checks the stream.
void writePreview(const CardScene& cards, std::ostream& png, int pixels = kPreviewPixels);

}  // namespace sl::cli
