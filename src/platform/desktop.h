// The desktop services of the platform: window classes and windows, GDI
// pictures, brushes and text, the file and folder dialogs, shell opening and
// the runtime's file status and directory calls. Windows gets the real calls.
// Elsewhere windows, pictures and dialogs do not exist (hasDesktopWindows is
// false and their calls give null or 0), shell opening goes through xdg-open
// and the file calls are POSIX ones.
// Window system handles are opaque pointers above this layer.
#pragma once

#include <cstdint>

namespace sl::platform {

using Handle = void*;

// Whether windows, pictures, text drawing and dialogs exist here.
bool hasDesktopWindows();

// A modal box with no owner window, one OK button and the error icon.
void errorBox(const char* title, const char* body);

// --- Window classes and windows (class style redraws on both resizes) ---

// RegisterClassA: no icon, the cross cursor, the stock black brush, no menu.
// A null instance is the process module. The atom, 0 on failure.
std::uint16_t registerPlainClass(Handle procedure, Handle instance, const char* className);

// A WNDCLASSEXA to register: icons by resource id from the instance (the
// application icon and no small icon for id 0), the menu by its id (none
// for 0), the background brush as given.
struct ExtendedClass {
  Handle procedure;
  Handle instance;  // null: the process module
  const char* className;
  int iconId;
  int smallIconId;
  int menuId;
  Handle background;
  bool arrowCursor;  // the arrow cursor, otherwise none
};

// Fills record (a caller's WNDCLASSEXA, or one of our own when null) and
// registers it with RegisterClassExA. The atom, 0 on failure.
std::uint16_t registerExtendedClass(const ExtendedClass& request, void* record);

Handle processModule();
std::uint32_t lastError();

Handle stockObject(int id);
Handle solidBrush(std::uint32_t colourRef);
// A pattern brush of the picture; the picture itself is deleted, the brush
// keeps its own copy. Null for a null picture.
Handle patternBrushOfPicture(Handle bitmap);

struct WindowRequest {
  const char* className;
  const char* title;
  std::uint32_t style;
  int x, y, width, height;
  Handle parent;
  Handle instance;
  int showCommand;
};
// CreateWindowExA with no extended style and no menu, then ShowWindow and
// UpdateWindow. Null when the window is not created (and nothing is shown).
Handle createWindow(const WindowRequest& request);

// --- Pictures ---

enum class PictureLoad { loaded, unreadable, noBitmapObject, pathTooLong };
struct Picture {
  Handle bitmap;  // null unless loaded
  PictureLoad result;
};
// The picture file at the ANSI path as a GDI bitmap through GDI+ (started
// and shut down around the load), on a white background. The path must
// take fewer than 512 UTF-16 units.
Picture loadPicture(const char* ansiPath);

// What blitting a picture into a window hands back to the caller.
struct PictureBlit {
  void* bitmapInfo;  // BITMAP record, filled
  Handle* windowDc;
  Handle* memoryDc;
};
// Copies the bitmap into the window's device context at (x, y) at its own
// size, then deletes the memory context and the bitmap.
void blitPicture(Handle bitmap, Handle window, int x, int y, const PictureBlit& out);

// FillRect of a DRAWITEMSTRUCT's device context over its item rectangle.
void fillOwnerDrawnItem(const void* drawItem, Handle brush);

Handle windowDc(Handle window);
// Background mode when mode > 0, the text colour, then TextOutA of the
// whole text. The TextOutA result.
int drawText(Handle dc, int x, int y, const char* text, int mode, std::uint32_t colourRef);

// --- Dialogs ---

inline constexpr int kDialogPathBytes = 260;

// GetOpenFileNameA with no owner: filter (name, NUL, patterns, NUL, NUL, or
// null for none), the initial folder, files and paths that must exist.
// True with the chosen path in path (kDialogPathBytes), false when none.
bool chooseFile(const char* filter, const char* initialFolder, char* path);

enum class FolderChoice { none, chosen, unreadable };
// SHBrowseForFolderA owned by the foreground window, file system folders
// only, with an edit box and the new dialog style, selecting initialFolder
// once it is up; the chosen folder's path goes to path (kDialogPathBytes).
FolderChoice chooseFolder(const char* title, const char* initialFolder, char* path);

// --- Shell ---

enum class ShowCommand { show, showNormal };
// Opens a file, folder or address with the desktop's handler and does not
// wait for it: ShellExecuteA(no window, verb, target), or a detached
// xdg-open. Above 32 when started; 32 or below is a ShellExecute error code
// (31: no handler).
std::intptr_t shellOpen(const char* verb, const char* target, ShowCommand show);

// --- Files (paths may use either separator) ---

enum class PathKind { directory, file, other };
PathKind pathKind(const char* path);
bool pathExists(const char* path);
// Creates one directory; false when it cannot.
bool makeDirectory(const char* path);

// What tests put in place of the dialogs and the shell, to answer as a person
// would. Each record is the platform's own: OPENFILENAMEA, BROWSEINFOA;
// spawn gets the argv of the detached process (argv[0] its path). Null
// members, and a null observer, leave the real calls.
struct DesktopObserver {
  bool (*openFileDialog)(void* ctx, void* record);
  FolderChoice (*browseForFolder)(void* ctx, void* record, char* path);
  std::intptr_t (*shellExecute)(void* ctx, Handle owner, const char* verb, const char* target, int showCommand);
  bool (*spawnDetached)(void* ctx, const char* const* argv);
  void* ctx;
};
void setDesktopObserver(const DesktopObserver* observer);
const DesktopObserver* desktopObserver();

}  // namespace sl::platform
