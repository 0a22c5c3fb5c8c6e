// Picture files made by the tests through GDI+'s own encoders, and reading
// back the pixels of bitmaps and device contexts (Windows).
#pragma once

#if defined(_WIN32)
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <functional>

namespace sl::test {

enum class PictureFormat { png, jpeg };

// Writes a width x height picture whose pixel (x, y) is colour(x, y) as
// COLORREF; false when GDI+ could not.
bool writePicture(const std::filesystem::path& path, PictureFormat format, int width, int height,
                  const std::function<COLORREF(int, int)>& colour);

// The pixel of a bitmap, through a memory context of its own.
COLORREF bitmapPixel(HBITMAP bitmap, int x, int y);

// A 32-bit top-down DIB section selected into a memory context, filled with
// one colour.
class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height, COLORREF fill);
  ~MemoryCanvas();
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;
  HDC dc() const { return dc_; }
  COLORREF pixel(int x, int y) const { return GetPixel(dc_, x, y); }
  // How many pixels satisfy the test.
  int count(const std::function<bool(COLORREF)>& test) const;

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

}  // namespace sl::test
#endif
