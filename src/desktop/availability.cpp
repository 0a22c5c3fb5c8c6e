/*
 * Gates desktop features on the platform layer's answer, converting the export's name to console
 * text before printing a refusal.
 */
#include "desktop/availability.h"

#include "diagnostics/console.h"
#include "diagnostics/text.h"
#include "platform/desktop.h"

namespace sl::desktop {

bool desktopWindowsHere(const char* functionU8) {
  if (platform::hasDesktopWindows()) return true;
  consolef("%s: not available on this platform\n", consoleTextOf(functionU8).c_str());
  return false;
}

}  // namespace sl::desktop
