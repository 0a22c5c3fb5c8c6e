// Console lines: formatted text written to the host's console. Literals are
// already in the console code page; host names are converted first (text.h).
#pragma once

#include <cstdarg>

// printf checking by the C99 rules the library formats with on every platform.
#if defined(_WIN32)
#define SL_PRINTF_FORMAT(f, a) __attribute__((format(gnu_printf, f, a)))
#else
#define SL_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#endif

namespace sl {

void consolef(const char* format, ...) SL_PRINTF_FORMAT(1, 2);
void vconsolef(const char* format, std::va_list args);

}  // namespace sl
