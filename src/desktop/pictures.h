// Picture files as bitmaps, drawn into a window or used as the brush of an
// owner-drawn item.
#pragma once

#include "platform/desktop.h"

namespace sl::desktop {

using platform::Handle;

// The picture at the ANSI path, null when it does not load. A path of 512
// UTF-16 units or more is refused with a report; a failed allocation of
// the picture object prints a console line.
Handle loadPicture(const char* path, const char* functionU8);

struct PictureTarget {
  int x, y;
  Handle window;
  void* bitmapInfo;  // BITMAP, out
  Handle* bitmap;    // out
  Handle* windowDc;  // out
  Handle* memoryDc;  // out
};

// Loads the picture, prints a console line with its handle and, when it
// loaded, copies it into the window at (x, y).
void drawPicture(const char* path, const PictureTarget& target);

// Fills the owner-drawn item (a DRAWITEMSTRUCT) with a pattern brush of
// the picture; a set *cache means the picture was loaded before. True when
// the picture is there; otherwise an error box.
bool fillItemWithPicture(const char* path, const void* drawItem, Handle* cache, Handle* brush);

}  // namespace sl::desktop
