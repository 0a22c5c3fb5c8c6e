#include "diagnostics/console.h"

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace sl {

void vconsolef(const char* format, std::va_list args) {
  char stackText[1024];
  std::va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(stackText, sizeof stackText, format, args);
  if (n < 0) {
    va_end(again);
    return;
  }
  if (static_cast<std::size_t>(n) < sizeof stackText) {
    platform::consoleWrite(stackText, static_cast<std::size_t>(n));
  } else {
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    platform::consoleWrite(text.data(), static_cast<std::size_t>(n));
  }
  va_end(again);
}

void consolef(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  vconsolef(format, args);
  va_end(args);
}

}  // namespace sl
