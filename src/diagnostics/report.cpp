/*
 * Builds the text of an assertion failure in a fixed buffer and passes it on as a message box.
 * When the text is too long for the buffer, a console line with the cut text takes the place of
 * the box.
 */
#include "diagnostics/report.h"

#include <cstring>

#include "diagnostics/console.h"
#include "diagnostics/text.h"
#include "platform/platform.h"

namespace sl {

void reportBox(const char* message, const char* name, const char* condition, int line,
               const char* function, const char* file, const float* value) {
  // The answer lies in this thread's console text buffer, so it has to be formatted before another
  // conversion overwrites it.
  const char* functionText = s巜charU(function);
  char text[kTextUnits];
  const int full = formatBounded(text, sizeof text,
                                 "★!!!出错:%s\n  名 : %s · 条件 : %s  \n   在第: %d  行  \n  函数 : %s \n 文件 : %s",
                                 message, name, condition, line, functionText, file);
  if (full >= kTextUnits) {
    consolef("★★★511<I strlen(buf)= %zd ,I= %d,buf= %s\n", std::strlen(text), full, text);
    return;
  }
  if (value != nullptr) {
    char suffix[128];
    formatBounded(suffix, sizeof suffix, ",Ψ数:%f \n", static_cast<double>(*value));
    // What does not fit behind the text is cut; the text itself stays whole.
    const std::size_t used = std::strlen(text);
    // strncat writes its terminator beyond the count, hence the -1: with 505 bytes used, 6 bytes
    // of the suffix fit.
    std::strncat(text, suffix, sizeof text - used - 1);
  }
  messageBoxOrCapture("assertion failure", text);
}

}  // namespace sl
