// The few services the library takes from the operating system. Windows gets
// the real Win32 calls; elsewhere a small layer of our own stands in, with the
// console and both narrow code pages being UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sl::platform {

enum class CodePage { utf8, ansi, oem };

// UTF-8 to UTF-16, as MultiByteToWideChar(CP_UTF8) with a terminated input:
// with out null, the length in units including the terminator; otherwise the
// units written (at most cap). 0 on failure.
int utf8ToUtf16(const char* text, char16_t* out, int cap);

// UTF-16 to a narrow code page, as WideCharToMultiByte over `units` units
// (no terminator counted or written): with out null, the byte length;
// otherwise the bytes written (at most cap). 0 on failure.
int utf16ToNarrow(CodePage page, const char16_t* text, int units, char* out, int cap);

// Bytes for the host's console (standard output), already in its code page.
void consoleWrite(const char* bytes, std::size_t n);

// A modal box with no owner window, one OK button; blocks until closed.
void messageBox(const char* title, const char* body);

// Milliseconds since the system started.
std::uint32_t tickCount();

// Page-granular blocks for the host-compatible allocator's mapped blocks.
void* mapPages(std::size_t n);
bool unmapPages(void* p, std::size_t n);

// Blocks from the host's own C runtime heap, which the host frees with its
// free() (or, for aligned blocks, its aligned free): on Windows the
// universal C runtime that Blender links (ucrtbase.dll), whose heap is not
// the one this library's runtime allocates from; on Linux the process's one
// C library. Zeroed blocks start as zero bytes.
void* hostMalloc(std::size_t n);
void* hostCalloc(std::size_t n);
void hostFree(void* p);
// On an alignment (a power of two).
void* alignedAlloc(std::size_t n, std::size_t alignment);
void alignedFree(void* p);

// Tells the system that the n bytes at p, writable memory of the caller's,
// are about to be written: the pages that lie wholly inside are given their
// memory in one call, where a fresh zeroed block would take one fault per
// page at its first write. The bytes are left as they are; a system (or a
// block) that cannot do so leaves the pages to the first write.
void prepareForWriting(void* p, std::size_t n);

// What tests put in place of the console and the message box so that a run
// never blocks; null restores the real calls.
struct Observer {
  void (*console)(void* ctx, const char* bytes, std::size_t n);
  void (*messageBox)(void* ctx, const char* title, const char* body);
  void* ctx;
};
void setObserver(const Observer* observer);

}  // namespace sl::platform
