// A 32-bit top-down DIB section selected into a memory device context, for
// tests that read back what GDI or GDI+ painted (Windows).
#pragma once

#if defined(_WIN32)
#include <windows.h>

#include <cstdint>
#include <functional>

namespace sl::test {

class MemoryCanvas {
 public:
  // Every pixel starts as fill.
  MemoryCanvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    const HBRUSH brush = CreateSolidBrush(fill);
    const RECT all{0, 0, width, height};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  ~MemoryCanvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  bool ready() const { return dc_ != nullptr && bitmap_ != nullptr; }
  HDC dc() const { return dc_; }
  // The context as the exports take it.
  std::uint64_t handle() const { return reinterpret_cast<std::uint64_t>(dc_); }
  COLORREF pixel(int x, int y) const { return GetPixel(dc_, x, y); }
  // The pixel as 0x00RRGGBB.
  std::uint32_t rgb(int x, int y) const {
    const COLORREF c = pixel(x, y);
    return static_cast<std::uint32_t>(GetRValue(c)) << 16 | static_cast<std::uint32_t>(GetGValue(c)) << 8 |
           GetBValue(c);
  }
  // How many pixels satisfy the test.
  int count(const std::function<bool(COLORREF)>& test) const {
    int n = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) n += test(pixel(x, y)) ? 1 : 0;
    }
    return n;
  }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

}  // namespace sl::test
#endif
