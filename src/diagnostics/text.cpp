/*
 * Converts text between UTF-8, UTF-16 and the console code pages, and cuts or formats it within
 * fixed sizes. The bounded conversions first ask the platform for the needed length, refuse what
 * exceeds the buffer, and then convert into the caller's buffer or the thread's own. UTF-8 reaches
 * a narrow code page by way of UTF-16, so such a conversion without a wide buffer from the caller
 * also replaces the thread's last wide answer. The variants that return std::string own their
 * result.
 */
#include "diagnostics/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "platform/platform.h"

namespace sl {
namespace {

constexpr char kSourceLabel[] = "VelmorLib/string/string";

// The conversions' answer buffers: one set per thread, so that the hair
// loops' workers, which report too, do not write each other's answers.
struct TextBuffers {
  char16_t wide[kTextUnits];
  char consoleText[kTextUnits];
  char pathTail[kTextUnits];
};
thread_local TextBuffers textBuffersG;

int units16(const char16_t* text) {
  return static_cast<int>(std::char_traits<char16_t>::length(text));
}

// A wide text in the console code page without any length limit, for the
// messages that show an over-long text.
std::string consoleTextUnbounded(const char16_t* text) {
  const int units = units16(text);
  // units leaves out the terminator, so n does too, and the string gets exactly the text's bytes.
  const int n = platform::utf16ToNarrow(platform::CodePage::ansi, text, units, nullptr, 0);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) platform::utf16ToNarrow(platform::CodePage::ansi, text, units, out.data(), n);
  return out;
}

}  // namespace

char16_t* wcFromUtf8(const char* text, char16_t* out) {
  const int length = platform::utf8ToUtf16(text, nullptr, 0);
  if (length <= 0) return nullptr;
  // At most 511 units pass, so clearing length + 1 units below stays within 512.
  if (length >= kTextUnits) {
    consolef("★★ 511 ＜ unicodeLen s= %s\n", text);
    // The box is raised directly because reportBox converts its function name through this very
    // function.
    messageBoxOrCapture("★★ 511< unicodeLen", "");
    return nullptr;
  }
  char16_t* target = out != nullptr ? out : textBuffersG.wide;
  std::memset(target, 0, sizeof(char16_t) * static_cast<std::size_t>(length + 1));
  platform::utf8ToUtf16(text, target, length);
  return target;
}

char* s巜wcU(const char16_t* text, char* out) {
  if (text == nullptr) return nullptr;
  const int units = units16(text);
  const int length = platform::utf16ToNarrow(platform::CodePage::ansi, text, units, nullptr, 0);
  // The length has no terminator in it; refusing 512 keeps index 511 free for the one written by
  // hand below.
  if (length >= kTextUnits) {
    const std::string shown = consoleTextUnbounded(text);
    if (out != nullptr) {
      consolef("★★ 511 ＜ len wc= %s\n", shown.c_str());
      messageBoxOrCapture("!!!★ s巜wcU 511 ＜ len", "");
    } else {
      consolef("★511 ＜ len wc= %s\n", shown.c_str());
      messageBoxOrCapture("★★ s巜wcU 511 ＜ len", "");
    }
    return nullptr;
  }
  // An empty text ends here too, so callers get null for it, not an empty string.
  if (length < 1) return nullptr;
  char* target = out != nullptr ? out : textBuffersG.consoleText;
  platform::utf16ToNarrow(platform::CodePage::ansi, text, units, target, length);
  target[length] = '\0';
  return target;
}

char* s巜charU(const char* text, char* out, char16_t* wideOut) {
  // Null from either step comes back as null, including for an empty text, which passes the first
  // step but not the second.
  const char16_t* wide = wcFromUtf8(text, wideOut);
  return wide != nullptr ? s巜wcU(wide, out) : nullptr;
}

std::string consoleTextOf(const char* text) {
  const int units = platform::utf8ToUtf16(text, nullptr, 0);
  // The count includes the terminator, so 1 means an empty text and anything lower a failed
  // conversion.
  if (units <= 1) return {};
  std::u16string wide(static_cast<std::size_t>(units), u'\0');
  if (platform::utf8ToUtf16(text, wide.data(), units) != units) return {};
  return consoleTextUnbounded(wide.c_str());
}

std::string sOemFromUtf8(const char* text) {
  // This step uses the thread's wide buffer and keeps its limit: a text that is too long prints
  // the limit messages and gives an empty string.
  const char16_t* wide = wcFromUtf8(text);
  if (wide == nullptr) return {};
  const int units = units16(wide);
  const int n = platform::utf16ToNarrow(platform::CodePage::oem, wide, units, nullptr, 0);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  platform::utf16ToNarrow(platform::CodePage::oem, wide, units, out.data(), n);
  return out;
}

std::size_t utf8PrefixLength(std::string_view text, std::size_t room) {
  if (text.size() <= room) return text.size();
  // text[n] is the first byte left out, and it exists because text is longer than room. For "aé"
  // (61 C3 A9) and room 2 it is A9, a continuation byte, so n steps back to 1 and only "a" is
  // kept.
  std::size_t n = room;
  // A continuation byte at the cut means the cut would split a character.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

char* s卝(char separator, const char* text, char* out) {
  if (text == nullptr) return nullptr;
  const std::size_t length = std::strlen(text);
  const char* last = std::strrchr(text, separator);
  // strrchr finds the terminator when asked for a zero byte; dropping that match makes the whole
  // text the tail.
  if (separator == '\0') last = nullptr;
  // With '/' as separator, "a/b" gives "b", "ab" gives "ab", and "a/" is reported here. The report
  // itself replaces the thread's wide and console text answers.
  if (last != nullptr && static_cast<std::size_t>(last - text) == length - 1) {
    SL_REPORT(SL_U8("s卝"), "__", "◆", "i长源-1 ＜ ξ分隔");
    return nullptr;
  }
  const char* tail = last != nullptr ? last + 1 : text;
  // A tail that would not fit is cut to the buffer.
  std::size_t n = std::strlen(tail);
  if (n > kTextUnits - 1) n = kTextUnits - 1;
  // memcpy forbids overlap, so text must not lie in the buffer that receives the tail.
  char* target = out != nullptr ? out : textBuffersG.pathTail;
  std::memcpy(target, tail, n);
  target[n] = '\0';
  return target;
}

int formatBounded(char* buf, std::size_t size, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buf, size, format, args);
  va_end(args);
  return n < 0 ? -1 : n;
}

}  // namespace sl
