// The Win32 services the library uses, called directly.
#include <windows.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>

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

namespace {

// The host's C runtime, loaded into the process with the host; a process
// without it (a test program) loads it for good. Null where Windows has none.
HMODULE hostRuntime() {
  const HMODULE loaded = GetModuleHandleW(L"ucrtbase.dll");
  return loaded != nullptr ? loaded : LoadLibraryW(L"ucrtbase.dll");
}

// A function of the host's runtime, or the same one of this library's own
// runtime where the host's is missing.
template <class Function>
Function hostRuntimeFunction(const char* name, Function own) {
  const HMODULE runtime = hostRuntime();
  const FARPROC found = runtime != nullptr ? GetProcAddress(runtime, name) : nullptr;
  return found != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found)) : own;
}

void* ownCalloc(std::size_t count, std::size_t size) { return std::calloc(count, size); }

}  // namespace

void* hostMalloc(std::size_t n) { return hostRuntimeFunction<void* (*)(std::size_t)>("malloc", &std::malloc)(n); }

void* hostCalloc(std::size_t n) {
  return hostRuntimeFunction<void* (*)(std::size_t, std::size_t)>("calloc", &ownCalloc)(1, n);
}

void hostFree(void* p) { hostRuntimeFunction<void (*)(void*)>("free", &std::free)(p); }

void* alignedAlloc(std::size_t n, std::size_t alignment) {
  return hostRuntimeFunction<void* (*)(std::size_t, std::size_t)>("_aligned_malloc", &_aligned_malloc)(n, alignment);
}

void alignedFree(void* p) { hostRuntimeFunction<void (*)(void*)>("_aligned_free", &_aligned_free)(p); }

// Windows commits a fresh block's zero pages at their first write and has no
// call that does so for a range at once, so the writes fault as they come.
void prepareForWriting(void*, std::size_t) {}

}  // namespace sl::platform
