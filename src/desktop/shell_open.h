// Opening a folder or a web page with the desktop's handler, without waiting
// for it.
#pragma once

#include <cstdint>

namespace sl::desktop {

// Prints the folder's path, opens it and gives the shell's result (above 32
// when opened; a failure also prints a console line).
std::intptr_t openFolder(const char* path);

// Opens the address; a failure prints a console line and shows the report
// box, and the host goes on.
void openWebPage(const char* address);

}  // namespace sl::desktop
