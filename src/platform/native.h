// The real console and message box of each platform layer.
#pragma once

#include <cstddef>

namespace sl::platform {
void nativeConsoleWrite(const char* bytes, std::size_t n);
void nativeMessageBox(const char* title, const char* body);
void nativeErrorBox(const char* title, const char* body);
}  // namespace sl::platform
