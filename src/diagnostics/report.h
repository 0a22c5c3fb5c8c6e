// The report box: a modal "assertion failure" box that names the broken
// condition and where it was raised. Every source file that reports defines
//   constexpr char kSourceLabel[] = "...";
// with the label its reports print as the file.
#pragma once

namespace sl {

// message, name, condition and file are console-code-page text; function is
// UTF-8 and converted before it is shown. value, when given, is appended.
void reportBox(const char* message, const char* name, const char* condition, int line,
               const char* function, const char* file, const float* value = nullptr);

}  // namespace sl

// A UTF-8 literal as plain bytes, whatever the narrow literals' code page is.
#define SL_U8(literal) (reinterpret_cast<const char*>(u8##literal))

// Reports from the current line of the current source file.
#define SL_REPORT(functionU8, message, name, condition) \
  ::sl::reportBox(message, name, condition, __LINE__, functionU8, kSourceLabel)

// True when a host record address is given; otherwise reports the broken
// condition from the current line, for the exports to return their neutral
// value instead of reading through a null address.
#define SL_RECORD_GIVEN(address, functionU8, condition) \
  ((address) != 0 || (SL_REPORT(functionU8, "__", "◆", condition), false))
