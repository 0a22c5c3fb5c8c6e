// Whether the window, picture, text and dialog exports mean anything here.
#pragma once

namespace sl::desktop {

// True where the platform has desktop windows; elsewhere prints one console
// line naming the export (UTF-8) and gives false.
bool desktopWindowsHere(const char* functionU8);

}  // namespace sl::desktop
