// The Win32 services the library uses, called directly.
#include <windows.h>

#include <malloc.h>

#include <cstdio>

#include "platform/native.h"
#include "platform/platform.h"

namespace sl::platform {
namespace {

UINT codePageId(CodePage page) {
  switch (page) {
    case CodePage::utf8:
      return CP_UTF8;
    case CodePage::ansi:
      return CP_ACP;
    case CodePage::oem:
      return CP_OEMCP;
  }
  return CP_ACP;
}

}  // namespace

int utf8ToUtf16(const char* text, char16_t* out, int cap) {
  if (text == nullptr) return 0;
  return MultiByteToWideChar(CP_UTF8, 0, text, -1, reinterpret_cast<LPWSTR>(out), out ? cap : 0);
}

int utf16ToNarrow(CodePage page, const char16_t* text, int units, char* out, int cap) {
  if (text == nullptr || units <= 0) return 0;
  return WideCharToMultiByte(codePageId(page), 0, reinterpret_cast<LPCWCH>(text), units, out,
                             out ? cap : 0, nullptr, nullptr);
}

void nativeConsoleWrite(const char* bytes, std::size_t n) {
  std::fwrite(bytes, 1, n, stdout);
  std::fflush(stdout);
}

void nativeMessageBox(const char* title, const char* body) {
  MessageBoxA(nullptr, body, title, MB_OK);
}

void nativeErrorBox(const char* title, const char* body) {
  MessageBoxA(nullptr, body, title, MB_OK | MB_ICONERROR);
}

std::uint32_t tickCount() { return GetTickCount(); }

void* mapPages(std::size_t n) { return VirtualAlloc(nullptr, n, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE); }

bool unmapPages(void* p, std::size_t) { return VirtualFree(p, 0, MEM_RELEASE) != 0; }

void* alignedAlloc(std::size_t n, std::size_t alignment) { return _aligned_malloc(n, alignment); }

void alignedFree(void* p) { _aligned_free(p); }

}  // namespace sl::platform
