// Console and message box go through here, so that a test can watch them
// instead of the real console and a blocking box.
#include "platform/desktop.h"
#include "platform/native.h"
#include "platform/platform.h"

namespace sl::platform {
namespace {
const Observer* observerG = nullptr;
}

void setObserver(const Observer* observer) { observerG = observer; }

void consoleWrite(const char* bytes, std::size_t n) {
  if (observerG != nullptr && observerG->console != nullptr) {
    observerG->console(observerG->ctx, bytes, n);
  } else {
    nativeConsoleWrite(bytes, n);
  }
}

void messageBox(const char* title, const char* body) {
  if (observerG != nullptr && observerG->messageBox != nullptr) {
    observerG->messageBox(observerG->ctx, title, body);
  } else {
    nativeMessageBox(title, body);
  }
}

// Watched like the plain box: a test sees its title and body.
void errorBox(const char* title, const char* body) {
  if (observerG != nullptr && observerG->messageBox != nullptr) {
    observerG->messageBox(observerG->ctx, title, body);
  } else {
    nativeErrorBox(title, body);
  }
}

}  // namespace sl::platform
