/*
 * Draws test pictures pixel by pixel into a GDI+ bitmap, saves them as PNG or JPEG, and reads
 * single pixels back from GDI bitmaps. Writing starts and stops GDI+ within the one call, and the
 * bitmap is disposed of before the shutdown. A failed step skips the later drawing and saving but
 * still reaches the cleanup.
 */
#include "tests/desktop/picture_files.h"

#if defined(_WIN32)
#include <gdiplus.h>

#include <vector>

namespace sl::test {
namespace {

namespace G = Gdiplus::DllExports;

// The image encoders GDI+ ships with.
constexpr CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr CLSID kJpegEncoder = {0x557CF401, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// COLORREF keeps red in the lowest byte, ARGB keeps blue there: 0x000000FF becomes 0xFFFF0000,
// fully opaque.
Gdiplus::ARGB argbOf(COLORREF c) {
  return 0xFF000000u | static_cast<Gdiplus::ARGB>(GetRValue(c)) << 16 | static_cast<Gdiplus::ARGB>(GetGValue(c)) << 8 |
         GetBValue(c);
}

}  // namespace

bool writePicture(const std::filesystem::path& path, PictureFormat format, int width, int height,
                  const std::function<COLORREF(int, int)>& colour) {
  ULONG_PTR token = 0;
  const Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
  Gdiplus::GpBitmap* bitmap = nullptr;
  bool written = G::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap) == Gdiplus::Ok;
  for (int y = 0; written && y < height; ++y) {
    for (int x = 0; x < width; ++x) G::GdipBitmapSetPixel(bitmap, x, y, argbOf(colour(x, y)));
  }
  const CLSID& encoder = format == PictureFormat::png ? kPngEncoder : kJpegEncoder;
  written = written && G::GdipSaveImageToFile(bitmap, path.wstring().c_str(), &encoder, nullptr) == Gdiplus::Ok;
  if (bitmap != nullptr) G::GdipDisposeImage(bitmap);
  Gdiplus::GdiplusShutdown(token);
  return written;
}

COLORREF bitmapPixel(HBITMAP bitmap, int x, int y) {
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF c = GetPixel(dc, x, y);
  // The bitmap must leave the context, or the caller could not delete it.
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

}  // namespace sl::test
#endif
