// Text between the host's UTF-8, the UTF-16 of setting names and the
// console's code page, in fixed buffers of 512 units. A conversion without a
// caller buffer answers in a process-wide buffer of its kind, valid until the
// next conversion of that kind. Caller buffers hold at least kTextUnits units.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "diagnostics/console.h"

namespace sl {

inline constexpr int kTextUnits = 512;

// UTF-8 to UTF-16; null when the text needs 512 units or more (terminator
// included) or does not convert.
char16_t* wcFromUtf8(const char* text, char16_t* out = nullptr);

// UTF-16 to the console (ANSI) code page; null when the result needs 512
// bytes or more, or is empty.
char* s巜wcU(const char16_t* text, char* out = nullptr);

// UTF-8 to the console code page, through wcFromUtf8 and s巜wcU.
char* s巜charU(const char* text, char* out = nullptr, char16_t* wideOut = nullptr);

// UTF-8 to the console code page as a whole, whatever its length, without
// the limit messages of the bounded conversions: for text that is shown only
// through the report box, whose own limit then applies. Empty when the text
// is null or does not convert.
std::string consoleTextOf(const char* text);

// UTF-8 to the OEM code page; empty when the text is empty or does not convert.
std::string sOemFromUtf8(const char* text);

// The length of the longest start of text that fits in room bytes without
// splitting a UTF-8 character: all of it when it fits.
std::size_t utf8PrefixLength(std::string_view text, std::size_t room);

// The part of text after the last separator byte (the whole text without
// one). Reports and gives null when the separator is the last byte.
char* s卝(char separator, const char* text, char* out = nullptr);

// Bounded printf into buf of size bytes: the full length (so that size or
// more means the text was cut), or -1 when formatting fails.
int formatBounded(char* buf, std::size_t size, const char* format, ...)
    SL_PRINTF_FORMAT(3, 4);

}  // namespace sl
