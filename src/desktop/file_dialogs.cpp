/*
 * Runs the system's file and folder dialogs and hands the chosen path to the caller's buffer. Each
 * dialog fills a zeroed local buffer first, so the destination is written only after the outcome
 * is known.
 */
#include "desktop/file_dialogs.h"

#include <cstring>

#include "platform/desktop.h"

namespace sl::desktop {
namespace {

using platform::kDialogPathBytes;

// The filter contains embedded NULs, so string functions see only its first part; hand the pointer
// on instead of copying it as a C string.
struct KindFilter {
  const char* kind;
  const char* filter;
};

// Each literal's own terminator is the filter's closing NUL.
constexpr KindFilter kFilters[] = {
    {"txt", "txt文件(*TXT)\0*.txt\0"},
    {"jpg", "jpg文件(*JPG)\0*.jpg;*.png\0"},
    {"png", "png文件(*PNG)\0*.png\0"},
    {"c", "c文件(*C)\0*.c;*.cpp  \0"},
};

constexpr char kInitialFileFolder[] = "C:\\Program Files";
constexpr char kInitialFolder[] = "E:\\";
constexpr char kFolderTitle[] = "选择目录";

int copyDialogPath(const char* path, char* destination) {
  // The length stops one short of the buffer size even if no terminator is found, which leaves
  // room for the NUL.
  const std::size_t n = strnlen(path, kDialogPathBytes - 1);
  std::memcpy(destination, path, n);
  destination[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace

const char* fileFilterOfKind(const char* kind) {
  if (kind == nullptr) return nullptr;
  for (const KindFilter& f : kFilters) {
    if (std::strcmp(kind, f.kind) == 0) return f.filter;
  }
  return nullptr;
}

char* chooseFileInto(const char* kind, char* destination) {
  char path[kDialogPathBytes] = {};
  // A null or unlisted kind still opens the dialog, with a null filter. Success with an empty path
  // counts as no choice.
  if (!platform::chooseFile(fileFilterOfKind(kind), kInitialFileFolder, path) || path[0] == '\0') {
    destination[0] = '\0';
    return nullptr;
  }
  copyDialogPath(path, destination);
  return destination;
}

int chooseFolderInto(char* destination) {
  char path[kDialogPathBytes] = {};
  switch (platform::chooseFolder(kFolderTitle, kInitialFolder, path)) {
    case platform::FolderChoice::none:
      destination[0] = '\0';
      return 0;
    case platform::FolderChoice::unreadable:
      return 0;
    case platform::FolderChoice::chosen:
      break;
  }
  return copyDialogPath(path, destination);
}

}  // namespace sl::desktop
