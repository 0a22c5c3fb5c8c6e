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
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(static_cast<double>(v), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

std::uint16_t registerPlainWindowClass(Handle procedure, Handle instance, const char* className) {
  return platform::registerPlainClass(procedure, instance, className != nullptr ? className : kDefaultName);
}

std::uint16_t registerWindowClass(Handle procedure, Handle instance, const char* className, int iconId,
                                  int smallIconId, int menuId, int stockBrushId) {
  const platform::ExtendedClass spec{procedure,   instance, className, iconId, smallIconId,
                                     menuId,      platform::stockObject(stockBrushId), true};
  return platform::registerExtendedClass(spec, nullptr);
}

Handle backgroundBrush(int id, const char* backgroundPicture) {
  if (id >= 1 && id < kFirstPictureBackground) return platform::stockObject(id);
  if (id < 1) return platform::solidBrush(kSolidBackground);
  consolef("idBackground= %d\n", id);
  return platform::patternBrushOfPicture(loadPicture(backgroundPicture, SL_U8("i注建窗口")));
}

int registerAndCreateWindow(const WindowRequest& r, const WindowTexts& texts, const char* backgroundPicture) {
  if (*r.instance == nullptr) *r.instance = platform::processModule();
  const char* title = r.title != nullptr ? r.title : kDefaultName;
  std::snprintf(texts.title, kWindowTextBytes, "%s", title);
  std::snprintf(texts.className, kWindowTextBytes, "%sCls", title);
  const platform::ExtendedClass spec{r.procedure, *r.instance, texts.className, r.iconId, r.smallIconId,
                                     r.menuId, backgroundBrush(r.backgroundId, backgroundPicture), false};
  if (platform::registerExtendedClass(spec, r.classRecord) == 0) {
    consolef("★★ %s:GetLastError = %d\n", texts.title, static_cast<int>(platform::lastError()));
    platform::errorBox(texts.title, "i注建窗口 This program requires Windows NT!");
    return -1;
  }
  const platform::WindowRequest window{texts.className,
                                       texts.title,
                                       r.style,
                                       truncatedToInt(r.rectangle[0]),
                                       truncatedToInt(r.rectangle[1]),
                                       truncatedToInt(r.rectangle[2]),
                                       truncatedToInt(r.rectangle[3]),
                                       r.parent,
                                       *r.instance,
                                       r.showCommand};
  *r.window = platform::createWindow(window);
  if (*r.window == nullptr) {
    consolef("★★ %s:CreateWindowExA GetLastError = %d\n", texts.title, static_cast<int>(platform::lastError()));
    return 0;
  }
  return 1;
}

}  // namespace sl::desktop
