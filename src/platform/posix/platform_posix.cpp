// Stand-in for the Win32 services on systems without them. The console and
// both narrow code pages are UTF-8 here; the conversions follow the Win32
// rules the library relies on (measure with a null buffer, invalid input
// becomes U+FFFD, a too small buffer fails).
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/native.h"
#include "platform/platform.h"

namespace sl::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at s, advancing it; malformed input yields
// U+FFFD and skips one byte.
char32_t decodeUtf8(const unsigned char*& s) {
  const unsigned char c = *s++;
  if (c < 0x80) return c;
  int extra;
  char32_t cp;
  char32_t minimum;
  if ((c & 0xE0) == 0xC0) {
    extra = 1, cp = c & 0x1F, minimum = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0F, minimum = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, cp = c & 0x07, minimum = 0x10000;
  } else {
    return kReplacement;
  }
  const unsigned char* p = s;
  for (int i = 0; i < extra; ++i, ++p) {
    if ((*p & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (*p & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  s = p;
  return cp;
}

int utf16Units(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

int utf8Bytes(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

}  // namespace

int utf8ToUtf16(const char* text, char16_t* out, int cap) {
  if (text == nullptr) return 0;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  int n = 0;
  for (;;) {
    const bool end = *s == 0;
    const char32_t cp = end ? 0 : decodeUtf8(s);
    const int units = utf16Units(cp);
    if (out != nullptr) {
      if (n + units > cap) return 0;
      if (units == 2) {
        out[n] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        out[n + 1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        out[n] = static_cast<char16_t>(cp);
      }
    }
    n += units;
    if (end) return n;
  }
}

int utf16ToNarrow(CodePage, const char16_t* text, int units, char* out, int cap) {
  if (text == nullptr || units < 0) return 0;
  int n = 0;
  for (int i = 0; i < units; ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    const int bytes = utf8Bytes(cp);
    if (out != nullptr) {
      if (n + bytes > cap) return 0;
      char* o = out + n;
      if (bytes == 1) {
        o[0] = static_cast<char>(cp);
      } else {
        static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
        for (int k = bytes - 1; k > 0; --k, cp >>= 6) o[k] = static_cast<char>(0x80 | (cp & 0x3F));
        o[0] = static_cast<char>(kLead[bytes] | cp);
      }
    }
    n += bytes;
  }
  return n;
}

void nativeConsoleWrite(const char* bytes, std::size_t n) {
  std::fwrite(bytes, 1, n, stdout);
  std::fflush(stdout);
}

void nativeMessageBox(const char* title, const char* body) {
  // No desktop here: the box becomes one block on standard error.
  std::string block = "[";
  block += title != nullptr ? title : "";
  block += "]\n";
  block += body != nullptr ? body : "";
  block += "\n";
  std::fwrite(block.data(), 1, block.size(), stderr);
  std::fflush(stderr);
}

void nativeErrorBox(const char* title, const char* body) { nativeMessageBox(title, body); }

std::uint32_t tickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

void* mapPages(std::size_t n) {
  void* p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

bool unmapPages(void* p, std::size_t n) { return munmap(p, n) == 0; }

void* hostMalloc(std::size_t n) { return std::malloc(n); }

void* hostCalloc(std::size_t n) { return std::calloc(1, n); }

void hostFree(void* p) { std::free(p); }

void* alignedAlloc(std::size_t n, std::size_t alignment) {
  void* p = nullptr;
  if (alignment < sizeof(void*)) alignment = sizeof(void*);
  return posix_memalign(&p, alignment, n) == 0 ? p : nullptr;
}

void alignedFree(void* p) { std::free(p); }

void prepareForWriting(void* p, std::size_t n) {
#ifdef MADV_POPULATE_WRITE
  // Only whole pages: a page shared with other data faults at its first write.
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  if (p == nullptr || page == 0 || n < 2 * page || start > UINTPTR_MAX - n) return;
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t end = (start + n) / page * page;
  // Pages already in memory cost the advice more than their writes, so only
  // the runs of absent ones are populated; they are found a window at a time.
  constexpr std::size_t kWindow = 4096;
  unsigned char resident[kWindow];
  for (std::uintptr_t window = first; window < end; window += kWindow * page) {
    const std::size_t pages = std::min<std::uintptr_t>(kWindow, (end - window) / page);
    if (mincore(reinterpret_cast<void*>(window), pages * page, resident) != 0) return;
    for (std::size_t i = 0; i < pages;) {
      if ((resident[i] & 1) != 0) {
        ++i;
        continue;
      }
      const std::size_t absent = i;
      while (i < pages && (resident[i] & 1) == 0) ++i;
      // Older kernels refuse the advice (EINVAL); the writes then fault as usual.
      if (madvise(reinterpret_cast<void*>(window + absent * page), (i - absent) * page, MADV_POPULATE_WRITE) != 0)
        return;
    }
  }
#else
  static_cast<void>(p);
  static_cast<void>(n);
#endif
}

}  // namespace sl::platform
