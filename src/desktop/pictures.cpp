/*
 * Loads picture files as bitmap handles, then copies them into a window or turns them into a brush
 * for an owner-drawn item. Both uses go through loadPicture, which prints some failures and
 * returns the platform's handle. drawPicture loads on every call, while fillItemWithPicture keeps
 * handle and brush in the caller's slots and loads only while the cache is null.
 */
#include "desktop/pictures.h"

#include <algorithm>
#include <cstdint>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "diagnostics/text.h"

namespace sl::desktop {
namespace {

constexpr char kSourceLabel[] = "desktop/pictures.cpp";
constexpr std::int64_t kHandleShown = 1000000;

// A handle printed as a number, held to a readable range.
int shownHandle(Handle handle) {
  // Clamped at 64 bits before narrowing to int, so a handle of 5000000 prints as 1000000 and the
  // printed number need not be the real handle.
  const auto value = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(handle));
  return static_cast<int>(std::clamp(value, -kHandleShown, kHandleShown));
}

void printPictureLine(Handle bitmap, int line) {
  consolef("%s ", "\"\"◆");
  consolef("〔");
  consolef("%s =", "(int)hbmp位图__");
  consolef("%d", shownHandle(bitmap));
  consolef("〕");
  consolef(" ----------------行:%d", line);
  const char* file = s卝('/', kSourceLabel);
  consolef("-------文件:%s", file != nullptr ? file : kSourceLabel);
  consolef("\n");
}

}  // namespace

Handle loadPicture(const char* path, const char* functionU8) {
  const platform::Picture picture = platform::loadPicture(path);
  switch (picture.result) {
    case platform::PictureLoad::pathTooLong:
      SL_REPORT(functionU8, "__", "◆", "wcslen(path) ＜ 512");
      break;
    case platform::PictureLoad::noBitmapObject:
      consolef("★载入贴图失败:%s,%d\n", path, 0);
      break;
    // An unreadable picture prints nothing here; the caller has to look at the handle.
    case platform::PictureLoad::loaded:
    case platform::PictureLoad::unreadable:
      break;
  }
  return picture.bitmap;
}

void drawPicture(const char* path, const PictureTarget& target) {
  const Handle bitmap = loadPicture(path, SL_U8("绘1图"));
  *target.bitmap = bitmap;
  printPictureLine(bitmap, __LINE__);
  if (bitmap == nullptr) return;
  platform::blitPicture(bitmap, target.window, target.x, target.y,
                        {target.bitmapInfo, target.windowDc, target.memoryDc});
}

bool fillItemWithPicture(const char* path, const void* drawItem, Handle* cache, Handle* brush) {
  if (*cache != nullptr) return true;
  const Handle bitmap = loadPicture(path, SL_U8("b图_囗"));
  // The handle stays as the mark of a loaded picture; the brush holds its
  // own copy of the pixels.
  *cache = bitmap;
  *brush = platform::patternBrushOfPicture(bitmap);
  if (*brush != nullptr) platform::fillOwnerDrawnItem(drawItem, *brush);
  // A failed load leaves the cache null, so the next call tries the file again and can show the
  // box again.
  if (bitmap == nullptr) {
    platform::errorBox("My Demo", "载入图像失败2");
    return false;
  }
  return true;
}

}  // namespace sl::desktop
