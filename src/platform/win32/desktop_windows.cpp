// Window classes, windows, brushes and text through Win32 and GDI.
#include <windows.h>

#include <cstring>

#include "platform/desktop.h"

namespace sl::platform {
namespace {

// A change of width or height repaints the whole client area, not just the newly exposed strip.
constexpr UINT kClassStyle = CS_HREDRAW | CS_VREDRAW;

HINSTANCE instanceOr(Handle instance) {
  // Null stands for the module of the running executable, even when this code sits in a DLL, so
  // the class and its icon ids are then looked up in the host program.
  return instance != nullptr ? static_cast<HINSTANCE>(instance) : GetModuleHandleA(nullptr);
}

HICON iconOf(HINSTANCE instance, int id) { return LoadIconA(instance, MAKEINTRESOURCEA(id)); }

}  // namespace

bool hasDesktopWindows() { return true; }

Handle processModule() { return GetModuleHandleA(nullptr); }

std::uint32_t lastError() { return GetLastError(); }

std::uint16_t registerPlainClass(Handle procedure, Handle instance, const char* className) {
  WNDCLASSA record{};
  record.style = kClassStyle;
  record.lpfnWndProc = reinterpret_cast<WNDPROC>(procedure);
  record.hInstance = instanceOr(instance);
  record.hCursor = LoadCursorA(nullptr, IDC_CROSS);
  record.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  record.lpszClassName = className;
  // The result is the class atom, 0 on failure; lastError must be called straight afterwards to
  // learn the reason.
  return RegisterClassA(&record);
}

std::uint16_t registerExtendedClass(const ExtendedClass& request, void* record) {
  WNDCLASSEXA own{};
  // The caller may lend memory for a whole WNDCLASSEXA and then finds the filled record there;
  // with null a local one serves, since Windows copies what it needs while registering. Either way
  // the record is cleared first, so nothing the caller left in it reaches the class.
  WNDCLASSEXA& c = record != nullptr ? *static_cast<WNDCLASSEXA*>(record) : own;
  const HINSTANCE instance = instanceOr(request.instance);
  c = WNDCLASSEXA{};
  c.cbSize = sizeof(WNDCLASSEXA);
  c.style = kClassStyle;
  c.lpfnWndProc = reinterpret_cast<WNDPROC>(request.procedure);
  c.hInstance = instance;
  c.hIcon = request.iconId != 0 ? iconOf(instance, request.iconId) : LoadIconA(nullptr, IDI_APPLICATION);
  c.hCursor = request.arrowCursor ? LoadCursorA(nullptr, IDC_ARROW) : nullptr;
  c.hbrBackground = static_cast<HBRUSH>(request.background);
  c.lpszMenuName = request.menuId != 0 ? MAKEINTRESOURCEA(request.menuId) : nullptr;
  c.lpszClassName = request.className;
  // Without a small icon of its own the class leaves this null, and Windows derives one from
  // hIcon.
  c.hIconSm = request.smallIconId != 0 ? iconOf(instance, request.smallIconId) : nullptr;
  return RegisterClassExA(&c);
}

Handle stockObject(int id) { return GetStockObject(id); }

// A COLORREF holds red in its low byte, so 0x000000FF is pure red, the reverse of the ARGB order
// GDI+ uses.
Handle solidBrush(std::uint32_t colourRef) { return CreateSolidBrush(colourRef); }

Handle patternBrushOfPicture(Handle bitmap) {
  if (bitmap == nullptr) return nullptr;
  const HBRUSH brush = CreatePatternBrush(static_cast<HBITMAP>(bitmap));
  // The brush keeps its own copy of the pattern, so the picture is used up here, even when no
  // brush could be made; the caller must not use the bitmap again.
  DeleteObject(bitmap);
  return brush;
}

Handle createWindow(const WindowRequest& r) {
  const HWND window =
      CreateWindowExA(0, r.className, r.title, r.style, r.x, r.y, r.width, r.height, static_cast<HWND>(r.parent),
                      nullptr, static_cast<HINSTANCE>(r.instance), nullptr);
  if (window == nullptr) return nullptr;
  // Without UpdateWindow the first WM_PAINT would wait for the message loop; this way the window
  // procedure has painted before the handle is returned.
  ShowWindow(window, r.showCommand);
  UpdateWindow(window);
  return window;
}

void blitPicture(Handle bitmap, Handle window, int x, int y, const PictureBlit& out) {
  const HDC dc = GetDC(static_cast<HWND>(window));
  *out.windowDc = dc;
  const HDC memory = CreateCompatibleDC(dc);
  *out.memoryDc = memory;
  BITMAP& info = *static_cast<BITMAP*>(out.bitmapInfo);
  // Filled before the copy because BitBlt takes the picture's width and height from it.
  GetObjectA(bitmap, sizeof(BITMAP), &info);
  SelectObject(memory, bitmap);
  BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  // The memory context goes first: a bitmap still selected into a context cannot be deleted. The
  // bitmap is used up by this call.
  DeleteDC(memory);
  DeleteObject(bitmap);
}

void fillOwnerDrawnItem(const void* drawItem, Handle brush) {
  const auto* item = static_cast<const DRAWITEMSTRUCT*>(drawItem);
  FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(brush));
}

Handle windowDc(Handle window) { return GetDC(static_cast<HWND>(window)); }

int drawText(Handle dc, int x, int y, const char* text, int mode, std::uint32_t colourRef) {
  const HDC target = static_cast<HDC>(dc);
  // Zero or a negative mode keeps the background mode the context already has.
  if (mode > 0) SetBkMode(target, mode);
  SetTextColor(target, colourRef);
  return TextOutA(target, x, y, text, static_cast<int>(std::strlen(text)));
}

}  // namespace sl::platform
