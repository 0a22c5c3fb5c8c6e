// Desktop windows, pictures, text, dialogs, the shell and directories. Where
// the platform has no desktop windows, the window, picture, text and dialog
// exports print one line and give their neutral value.
#include <cstring>

#include "desktop/availability.h"
#include "desktop/directories.h"
#include "desktop/file_dialogs.h"
#include "desktop/pictures.h"
#include "desktop/shell_open.h"
#include "desktop/text_drawing.h"
#include "desktop/window_classes.h"
#include "diagnostics/report.h"
#include "exports/exports.h"
#include "runtime/export_guard.h"

namespace {
constexpr char kSourceLabel[] = "exports/desktop_exports.cpp";
// Argument labels shared by several exports: a failed SL_RECORD_GIVEN check is passed the label of
// the pointer that was null.
constexpr char kNoPath[] = "path 二二 Ψ0";
constexpr char kNoWindow[] = "hwnd 二二 Ψ0";
constexpr char kNoDestination[] = "sDst 二二 Ψ0";

// The picture behind background ids of 100 and above; no export fills it.
char backgroundPictureG[512] = "";
}  // namespace

// Defined in a linkage block: the declarations in exports.h carry the export
// attribute, and a plain extern "C" with an initialiser is refused.
extern "C" {
// Both buffers are handed to registerAndCreateWindow by i注建窗口, so they are shared by all calls of
// that export and a later window can replace what an earlier one left. Callers that need a name
// for longer should copy it.
char s窗口[64] = "Wind2";
char s类名[64] = "";
}

// The steps here recur in the window exports below: ask whether the platform has desktop windows,
// check the pointers, then do the work inside guardedExport with the neutral value as its
// fallback. The platform question comes first, so without desktop windows the call gives 0
// whatever the arguments are. A null className is not refused here but left to
// registerPlainWindowClass.
SL_EXPORT std::uint16_t 注册窗口(void* procedure, void* instance, const char* className) {
  const char* function = SL_U8("注册窗口");
  if (!sl::desktop::desktopWindowsHere(function)) return 0;
  if (!SL_RECORD_GIVEN(procedure, function, "WndProc 二二 Ψ0")) return 0;
  return sl::guardedExport(function, std::uint16_t{0},
                           [&] { return sl::desktop::registerPlainWindowClass(procedure, instance, className); });
}

SL_EXPORT std::uint16_t b注册窗口(void* procedure, void* instance, const char* className, std::int32_t iconId,
                                  std::int32_t smallIconId, std::int32_t menuId, std::int32_t brushId) {
  const char* function = SL_U8("b注册窗口");
  if (!sl::desktop::desktopWindowsHere(function)) return 0;
  if (!SL_RECORD_GIVEN(procedure, function, "WndProc 二二 Ψ0")) return 0;
  // Unlike 注册窗口, this export insists on a class name and gives 0 without one.
  if (!SL_RECORD_GIVEN(className, function, "sClassName 二二 Ψ0")) return 0;
  return sl::guardedExport(function, std::uint16_t{0}, [&] {
    return sl::desktop::registerWindowClass(procedure, instance, className, iconId, smallIconId, menuId, brushId);
  });
}

// instance, window and parent are addresses of cells holding handles. Only the cells must exist; a
// null handle inside one is not refused here. The parent's cell is read once for the request,
// while the instance and window cells are passed on by address, so the callee can reach the
// caller's own storage.
SL_EXPORT std::int32_t i注建窗口(void* procedure, void* classRecord, void** instance, void** window, void** parent,
                                 const float* rectangle, const char* title, std::int32_t iconId,
                                 std::int32_t smallIconId, std::int32_t menuId, std::int32_t backgroundId,
                                 std::uint32_t style, std::int32_t showCommand) {
  const char* function = SL_U8("i注建窗口");
  if (!sl::desktop::desktopWindowsHere(function)) return 0;
  if (!SL_RECORD_GIVEN(procedure, function, "WndProc 二二 Ψ0")) return 0;
  if (!SL_RECORD_GIVEN(classRecord, function, "wc 二二 Ψ0")) return 0;
  if (!SL_RECORD_GIVEN(instance, function, "hInstance 二二 Ψ0")) return 0;
  if (!SL_RECORD_GIVEN(window, function, kNoWindow)) return 0;
  if (!SL_RECORD_GIVEN(parent, function, "hwndParent 二二 Ψ0")) return 0;
  if (!SL_RECORD_GIVEN(rectangle, function, "f4 二二 Ψ0")) return 0;
  // The class name adds "Cls" to the title in the same 64 bytes.
  if (title != nullptr && std::strlen(title) > sl::desktop::kLongestTitle) {
    // A title of 60 bytes, the three of "Cls" and the closing zero fill the 64 bytes exactly; 61
    // would need 65. The length is in bytes, so a UTF-8 title with Chinese characters reaches the
    // limit after far fewer characters. A null title skips this test and goes on in the request.
    SL_REPORT(function, "__", "◆", "strlen(sTitle) ＜ 61");
    return 0;
  }
  return sl::guardedExport(function, 0, [&] {
    const sl::desktop::WindowRequest request{.procedure = procedure,
                                             .classRecord = classRecord,
                                             .instance = instance,
                                             .window = window,
                                             .parent = *parent,
                                             .rectangle = rectangle,
                                             .title = title,
                                             .iconId = iconId,
                                             .smallIconId = smallIconId,
                                             .menuId = menuId,
                                             .backgroundId = backgroundId,
                                             .style = style,
                                             .showCommand = showCommand};
    return sl::desktop::registerAndCreateWindow(request, {s窗口, s类名}, backgroundPictureG);
  });
}

SL_EXPORT void* hbmp图(const char* path) {
  const char* function = SL_U8("hbmp图");
  if (!sl::desktop::desktopWindowsHere(function)) return nullptr;
  if (!SL_RECORD_GIVEN(path, function, kNoPath)) return nullptr;
  // The cast gives the guard a fallback of type void*, the export's own result type, where a bare
  // nullptr would be a nullptr_t.
  return sl::guardedExport(function, static_cast<void*>(nullptr),
                           [&] { return sl::desktop::loadPicture(path, function); });
}

SL_EXPORT void 绘1图(const char** path, std::int32_t* x, std::int32_t* y, void* bitmapInfo, void** bitmap,
                     void** windowDc, void** memoryDc, void** window) {
  const char* function = SL_U8("绘1图");
  if (!sl::desktop::desktopWindowsHere(function)) return;
  // The order within the condition matters: the cell is checked before it is dereferenced, and the
  // path inside it must be given too.
  if (!SL_RECORD_GIVEN(path, function, kNoPath) || !SL_RECORD_GIVEN(*path, function, kNoPath)) return;
  if (!SL_RECORD_GIVEN(x, function, "x 二二 Ψ0") || !SL_RECORD_GIVEN(y, function, "y 二二 Ψ0")) return;
  if (!SL_RECORD_GIVEN(bitmapInfo, function, "bm 二二 Ψ0")) return;
  if (!SL_RECORD_GIVEN(bitmap, function, "hbmp 二二 Ψ0")) return;
  if (!SL_RECORD_GIVEN(windowDc, function, "hdc 二二 Ψ0") || !SL_RECORD_GIVEN(memoryDc, function, "hdcMem 二二 Ψ0")) {
    return;
  }
  // The window handle itself must be present, whereas the bitmap and the two device context cells
  // above may hold null; only their addresses are checked.
  if (!SL_RECORD_GIVEN(window, function, kNoWindow) || !SL_RECORD_GIVEN(*window, function, kNoWindow)) return;
  sl::guardedExport(function, [&] {
    // The position and window go in by value, the bitmap and device contexts as cells, so
    // drawPicture can keep handles in the caller's storage between calls.
    sl::desktop::drawPicture(*path, {*x, *y, *window, bitmapInfo, bitmap, windowDc, memoryDc});
  });
}

SL_EXPORT bool b图_囗(const char* path, void** drawItem, void** cache, void** brush) {
  const char* function = SL_U8("b图_囗");
  if (!sl::desktop::desktopWindowsHere(function)) return false;
  if (!SL_RECORD_GIVEN(cache, function, "hbmp 二二 Ψ0")) return false;
  if (!SL_RECORD_GIVEN(brush, function, "hBrush 二二 Ψ0")) return false;
  // A filled cache cell ends the call with true before path and drawItem are looked at, so a
  // repeat call may leave those two null. The cache and brush cells are still required, because
  // their checks come earlier.
  if (*cache != nullptr) return true;
  if (!SL_RECORD_GIVEN(path, function, kNoPath)) return false;
  if (!SL_RECORD_GIVEN(drawItem, function, "pdis 二二 Ψ0") || !SL_RECORD_GIVEN(*drawItem, function, "pdis 二二 Ψ0")) {
    return false;
  }
  return sl::guardedExport(function, false,
                           [&] { return sl::desktop::fillItemWithPicture(path, *drawItem, cache, brush); });
}

SL_EXPORT std::int32_t 画字(const char* text, std::int32_t* x, std::int32_t* y, void** window, void** dcCache,
                            const std::int32_t* rgb, std::int32_t* mode) {
  const char* function = SL_U8("画字");
  if (!sl::desktop::desktopWindowsHere(function)) return 0;
  if (!SL_RECORD_GIVEN(text, function, "s 二二 Ψ0")) return 0;
  if (!SL_RECORD_GIVEN(x, function, "x 二二 Ψ0") || !SL_RECORD_GIVEN(y, function, "y 二二 Ψ0")) return 0;
  if (!SL_RECORD_GIVEN(rgb, function, "rgb 二二 Ψ0") || !SL_RECORD_GIVEN(mode, function, "mode 二二 Ψ0")) return 0;
  if (!SL_RECORD_GIVEN(dcCache, function, "hdc 二二 Ψ0") || !SL_RECORD_GIVEN(window, function, kNoWindow)) return 0;
  // The window handle is needed only while the device context cell is empty. With a context
  // already in *dcCache, a null *window passes; with both null the call gives 0.
  if (*dcCache == nullptr && !SL_RECORD_GIVEN(*window, function, kNoWindow)) return 0;
  return sl::guardedExport(function, 0,
                           [&] { return sl::desktop::drawWindowText(text, *x, *y, *window, dcCache, rgb, *mode); });
}

SL_EXPORT char* 选件(const char* kind, char* destination) {
  const char* function = SL_U8("选件");
  if (!sl::desktop::desktopWindowsHere(function)) {
    // The caller's buffer becomes an empty string, so text left from an earlier choice is not
    // mistaken for a new one. A null destination is tolerated on this path but refused below.
    if (destination != nullptr) destination[0] = '\0';
    return nullptr;
  }
  if (!SL_RECORD_GIVEN(destination, function, kNoDestination)) return nullptr;
  return sl::guardedExport(function, static_cast<char*>(nullptr),
                           [&] { return sl::desktop::chooseFileInto(kind, destination); });
}

SL_EXPORT std::int32_t 选夹(char* destination) {
  const char* function = SL_U8("选夹");
  if (!sl::desktop::desktopWindowsHere(function)) {
    // Same clearing as in 选件; the result here is a number, so 0 stands in for the null pointer.
    if (destination != nullptr) destination[0] = '\0';
    return 0;
  }
  if (!SL_RECORD_GIVEN(destination, function, kNoDestination)) return 0;
  return sl::guardedExport(function, 0, [&] { return sl::desktop::chooseFolderInto(destination); });
}

// The three unnamed arguments are accepted and ignored. There is no desktop window check from here
// on: the shell and directory exports run on every platform.
SL_EXPORT std::intptr_t 开1夹(const char* path, std::uint64_t, std::uint64_t, std::uint64_t) {
  const char* function = SL_U8("开1夹");
  if (!SL_RECORD_GIVEN(path, function, kNoPath)) return 0;
  return sl::guardedExport(function, std::intptr_t{0}, [&] { return sl::desktop::openFolder(path); });
}

SL_EXPORT void 开1网页(const char* address) {
  const char* function = SL_U8("开1网页");
  if (!SL_RECORD_GIVEN(address, function, "sUrl 二二 Ψ0")) return;
  sl::guardedExport(function, [&] { sl::desktop::openWebPage(address); });
}

SL_EXPORT std::int32_t i目录丨文件(const char* path) {
  const char* function = SL_U8("i目录丨文件");
  if (path == nullptr) return -1;  // no path is neither a directory nor a file
  // The guard's fallback is also -1, so a caller cannot tell a failed lookup from a path that is
  // neither.
  return sl::guardedExport(function, -1, [&] { return sl::desktop::directoryOrFile(path); });
}

SL_EXPORT void 建目录卩(const char* path) {
  const char* function = SL_U8("建目录卩");
  if (!SL_RECORD_GIVEN(path, function, kNoPath)) return;
  sl::guardedExport(function, [&] { sl::desktop::makeDirectoryPath(path); });
}
