// Picture files made by the tests through GDI+'s own encoders, and reading
// back the pixels of bitmaps and device contexts (Windows).
#pragma once

#if defined(_WIN32)
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <functional>

#include "tests/support/memory_canvas.h"

namespace sl::test {

enum class PictureFormat { png, jpeg };

// Writes a width x height picture whose pixel (x, y) is colour(x, y) as
// COLORREF; false when GDI+ could not.
bool writePicture(const std::filesystem::path& path, PictureFormat format, int width, int height,
                  const std::function<COLORREF(int, int)>& colour);

// The pixel of a bitmap, through a memory context of its own.
COLORREF bitmapPixel(HBITMAP bitmap, int x, int y);

}  // namespace sl::test
#endif
