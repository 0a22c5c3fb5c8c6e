// Window classes and windows: a plain class, an extended class, and one
// call that names, registers and opens a window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/desktop.h"

namespace sl::desktop {

using platform::Handle;

// Both window texts are 64-byte buffers; the class name is the title and
// "Cls", so a title takes at most 60 bytes.
inline constexpr std::size_t kWindowTextBytes = 64;
inline constexpr std::size_t kLongestTitle = kWindowTextBytes - 4;

std::uint16_t registerPlainWindowClass(Handle procedure, Handle instance, const char* className);

std::uint16_t registerWindowClass(Handle procedure, Handle instance, const char* className, int iconId, int smallIconId,
                                  int menuId, int stockBrushId);

// The background of a window class by id: 1 to 99 a stock object, below 1
// a solid (255, 155, 155) brush, 100 and above a pattern brush of the
// picture at backgroundPicture (null when it does not load).
Handle backgroundBrush(int id, const char* backgroundPicture);

struct WindowRequest {
  Handle procedure;
  void* classRecord;  // the caller's WNDCLASSEXA
  Handle* instance;   // null inside: set to the process module
  Handle* window;     // out
  Handle parent;
  const float* rectangle;  // x, y, width, height
  const char* title;       // null: "MyWind"
  int iconId, smallIconId, menuId, backgroundId;
  std::uint32_t style;
  int showCommand;
};

// The last window's title and class name, kWindowTextBytes each.
struct WindowTexts {
  char* title;
  char* className;
};

// Registers the class "<title>Cls" and opens the window "<title>": 1 when
// opened, -1 when the class is not registered (console line and error box),
// 0 when the window is not created (console line). A title longer than
// kLongestTitle must be refused before.
int registerAndCreateWindow(const WindowRequest& request, const WindowTexts& texts, const char* backgroundPicture);

}  // namespace sl::desktop
