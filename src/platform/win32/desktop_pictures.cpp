// Picture files as GDI bitmaps through the GDI+ flat API.
#include <windows.h>

#include <gdiplus.h>

#include "platform/desktop.h"

namespace sl::platform {
namespace {

namespace G = Gdiplus::DllExports;

constexpr int kPathUnits = 512;
constexpr Gdiplus::ARGB kOpaqueWhite = 0xFFFFFFFF;

// GDI+ for the length of one load.
class GdiplusSession {
 public:
  GdiplusSession() {
    const Gdiplus::GdiplusStartupInput input;
    started_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
  }
  ~GdiplusSession() {
    // Only a startup that succeeded is paired with a shutdown; the deleted copies keep one token
    // from being shut down twice.
    if (started_) Gdiplus::GdiplusShutdown(token_);
  }
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  bool started() const { return started_; }

 private:
  ULONG_PTR token_ = 0;
  bool started_ = false;
};

}  // namespace

Picture loadPicture(const char* ansiPath) {
  wchar_t wide[kPathUnits];
  // The length -1 converts the terminator too, so a path has at most 511 units of text; one of 512
  // no longer fits and gives pathTooLong. The error code is read before another call can replace
  // it.
  if (MultiByteToWideChar(CP_ACP, 0, ansiPath, -1, wide, kPathUnits) == 0) {
    const bool tooLong = GetLastError() == ERROR_INSUFFICIENT_BUFFER;
    return {nullptr, tooLong ? PictureLoad::pathTooLong : PictureLoad::unreadable};
  }
  // Lives until the return, so GDI+ shuts down after GdipDisposeImage has run. The HBITMAP is a
  // plain GDI object that outlives the session, and the caller owns it.
  const GdiplusSession session;
  if (!session.started()) return {nullptr, PictureLoad::unreadable};
  Gdiplus::GpBitmap* picture = nullptr;
  const Gdiplus::GpStatus status = G::GdipCreateBitmapFromFile(wide, &picture);
  if (picture == nullptr) {
    return {nullptr, status == Gdiplus::OutOfMemory ? PictureLoad::noBitmapObject : PictureLoad::unreadable};
  }
  HBITMAP bitmap = nullptr;
  if (status != Gdiplus::Ok || G::GdipCreateHBITMAPFromBitmap(picture, &bitmap, kOpaqueWhite) != Gdiplus::Ok) {
    bitmap = nullptr;
  }
  G::GdipDisposeImage(picture);
  return {bitmap, bitmap != nullptr ? PictureLoad::loaded : PictureLoad::unreadable};
}

}  // namespace sl::platform
