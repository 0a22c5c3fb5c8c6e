/*
 * Turns class and window settings into platform calls, either registering a class alone or
 * registering one and opening its window in the same call. In the combined path the caller's text
 * buffers are filled first, the class is registered from them, and the window is then created
 * under that same class name, so the later steps depend on the earlier ones. A missing module
 * handle is filled in before either step uses it.
 */
#include "desktop/window_classes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "desktop/pictures.h"
#include "diagnostics/console.h"
#include "diagnostics/report.h"

namespace sl::desktop {
namespace {

constexpr char kDefaultName[] = "MyWind";
constexpr std::uint32_t kSolidBackground = 0x009B9BFF;  // red 255, green 155, blue 155
constexpr int kFirstPictureBackground = 100;

// A rectangle value as the window system's integer, truncated; NaN gives 0
// and values beyond the int range its ends.
int truncatedToInt(float v) {
  // NaN has to leave first: the clamp would not replace it, and converting it to int is undefined.
  if (std::isnan(v)) return 0;
  // The clamp works in double because float cannot hold INT_MAX and would round it up to
  // 2147483648, which no longer fits an int. So 3e9 gives 2147483647 and -2.7 gives -2.
  return static_cast<int>(
      std::clamp(static_cast<double>(v), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

std::uint16_t registerPlainWindowClass(Handle procedure, Handle instance, const char* className) {
  return platform::registerPlainClass(procedure, instance, className != nullptr ? className : kDefaultName);
}

std::uint16_t registerWindowClass(Handle procedure, Handle instance, const char* className, int iconId, int smallIconId,
                                  int menuId, int stockBrushId) {
  const platform::ExtendedClass request{.procedure = procedure,
                                     .instance = instance,
                                     .className = className,
                                     .iconId = iconId,
                                     .smallIconId = smallIconId,
                                     .menuId = menuId,
                                     .background = platform::stockObject(stockBrushId),
                                     .arrowCursor = true};
  return platform::registerExtendedClass(request, nullptr);
}

Handle backgroundBrush(int id, const char* backgroundPicture) {
  // Zero and negative ids take the solid brush on the next line, so the picture path is used only
  // from 100 up.
  if (id >= 1 && id < kFirstPictureBackground) return platform::stockObject(id);
  if (id < 1) return platform::solidBrush(kSolidBackground);
  consolef("idBackground= %d\n", id);
  return platform::patternBrushOfPicture(loadPicture(backgroundPicture, SL_U8("i注建窗口")));
}

int registerAndCreateWindow(const WindowRequest& r, const WindowTexts& texts, const char* backgroundPicture) {
  // The module is written through the caller's pointer, so a later call with the same storage
  // finds it already set.
  if (*r.instance == nullptr) *r.instance = platform::processModule();
  const char* title = r.title != nullptr ? r.title : kDefaultName;
  // "Demo" gives the title "Demo" and the class "DemoCls". Both writes stop at 63 bytes and a
  // terminator, so a 61-byte title would already lose the last letter of "Cls".
  std::snprintf(texts.title, kWindowTextBytes, "%s", title);
  std::snprintf(texts.className, kWindowTextBytes, "%sCls", title);
  const platform::ExtendedClass request{.procedure = r.procedure,
                                     .instance = *r.instance,
                                     .className = texts.className,
                                     .iconId = r.iconId,
                                     .smallIconId = r.smallIconId,
                                     .menuId = r.menuId,
                                     .background = backgroundBrush(r.backgroundId, backgroundPicture),
                                     .arrowCursor = false};
  if (platform::registerExtendedClass(request, r.classRecord) == 0) {
    // The error code is read while the arguments are evaluated, before consolef runs, so printing
    // cannot change it.
    consolef("★★ %s:GetLastError = %d\n", texts.title, static_cast<int>(platform::lastError()));
    platform::errorBox(texts.title, "i注建窗口 This program requires Windows NT!");
    // This leaves before createWindow, so *r.window keeps the value it had on entry.
    return -1;
  }
  const platform::WindowRequest window{.className = texts.className,
                                       .title = texts.title,
                                       .style = r.style,
                                       .x = truncatedToInt(r.rectangle[0]),
                                       .y = truncatedToInt(r.rectangle[1]),
                                       .width = truncatedToInt(r.rectangle[2]),
                                       .height = truncatedToInt(r.rectangle[3]),
                                       .parent = r.parent,
                                       .instance = *r.instance,
                                       .showCommand = r.showCommand};
  *r.window = platform::createWindow(window);
  // The handle is already stored, so after a failure the caller finds null there as well as the
  // result 0.
  if (*r.window == nullptr) {
    consolef("★★ %s:CreateWindowExA GetLastError = %d\n", texts.title, static_cast<int>(platform::lastError()));
    return 0;
  }
  return 1;
}

}  // namespace sl::desktop
