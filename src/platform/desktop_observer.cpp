// The stand-ins a test puts in place of the dialogs and the shell.
#include "platform/desktop.h"

namespace sl::platform {
namespace {
const DesktopObserver* desktopObserverG = nullptr;
}

void setDesktopObserver(const DesktopObserver* observer) { desktopObserverG = observer; }

const DesktopObserver* desktopObserver() { return desktopObserverG; }

}  // namespace sl::platform
