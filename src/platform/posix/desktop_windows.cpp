// No desktop windows, pictures or dialogs here: every call gives its null
// answer, and the desktop exports say so before they would make one.
#include "platform/desktop.h"

namespace sl::platform {

bool hasDesktopWindows() { return false; }

std::uint16_t registerPlainClass(Handle, Handle, const char*) { return 0; }
std::uint16_t registerExtendedClass(const ExtendedClass&, void*) { return 0; }
Handle processModule() { return nullptr; }
std::uint32_t lastError() { return 0; }
Handle stockObject(int) { return nullptr; }
Handle solidBrush(std::uint32_t) { return nullptr; }
Handle patternBrushOfPicture(Handle) { return nullptr; }
Handle createWindow(const WindowRequest&) { return nullptr; }
Picture loadPicture(const char*) { return {nullptr, PictureLoad::unreadable}; }
void blitPicture(Handle, Handle, int, int, const PictureBlit&) {}
void fillOwnerDrawnItem(const void*, Handle) {}
Handle windowDc(Handle) { return nullptr; }
int drawText(Handle, int, int, const char*, int, std::uint32_t) { return 0; }
bool chooseFile(const char*, const char*, char*) { return false; }
FolderChoice chooseFolder(const char*, const char*, char*) { return FolderChoice::none; }

}  // namespace sl::platform
