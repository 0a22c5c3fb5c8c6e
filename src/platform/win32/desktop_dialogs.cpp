// The open-file dialog, the folder browser and shell opening. Each goes to
// the test observer instead of the person in front of the screen when one
// is set.
#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>
#include <shellapi.h>

#include "platform/desktop.h"

namespace sl::platform {
namespace {

// Selects the initial folder (the callback's data) once the browser is up.
int CALLBACK selectInitialFolder(HWND dialog, UINT message, LPARAM, LPARAM folder) {
  // The folder arrives as the last parameter because chooseFolder stored it in lParam. It can be
  // selected only once the dialog exists, hence the wait for BFFM_INITIALIZED; TRUE says that the
  // value is a path string and not an item list.
  if (message == BFFM_INITIALIZED) SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, folder);
  return 0;
}

FolderChoice browseForFolder(BROWSEINFOA& record, char* path) {
  const DesktopObserver* observer = desktopObserver();
  if (observer != nullptr && observer->browseForFolder != nullptr) {
    return observer->browseForFolder(observer->ctx, &record, path);
  }
  const LPITEMIDLIST item = SHBrowseForFolderA(&record);
  if (item == nullptr) return FolderChoice::none;
  // No buffer size is passed, so path must have room for MAX_PATH bytes. The call fails for an
  // item without a file system path, which gives unreadable, while a cancelled dialog gave none
  // above. The item list is ours to free, on both outcomes and after its last use.
  const bool read = SHGetPathFromIDListA(item, path) != FALSE;
  CoTaskMemFree(item);
  return read ? FolderChoice::chosen : FolderChoice::unreadable;
}

}  // namespace

bool chooseFile(const char* filter, const char* initialFolder, char* path) {
  OPENFILENAMEA record{};
  record.lStructSize = sizeof(OPENFILENAMEA);
  record.lpstrFilter = filter;
  record.nFilterIndex = 0;
  // path is read as well as written: its text on entry fills the file name box, so it must be
  // terminated, and it must have room for kDialogPathBytes bytes.
  record.lpstrFile = path;
  record.nMaxFile = kDialogPathBytes;
  record.lpstrInitialDir = initialFolder;
  record.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  const DesktopObserver* observer = desktopObserver();
  if (observer != nullptr && observer->openFileDialog != nullptr) {
    return observer->openFileDialog(observer->ctx, &record);
  }
  return GetOpenFileNameA(&record) != FALSE;
}

FolderChoice chooseFolder(const char* title, const char* initialFolder, char* path) {
  BROWSEINFOA record{};
  record.hwndOwner = GetForegroundWindow();
  record.lpszTitle = title;
  record.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE | BIF_UAHINT;
  record.lpfn = selectInitialFolder;
  record.lParam = reinterpret_cast<LPARAM>(initialFolder);
  return browseForFolder(record, path);
}

std::intptr_t shellOpen(const char* verb, const char* target, ShowCommand show) {
  const int command = show == ShowCommand::show ? SW_SHOW : SW_SHOWNORMAL;
  const DesktopObserver* observer = desktopObserver();
  if (observer != nullptr && observer->shellExecute != nullptr) {
    return observer->shellExecute(observer->ctx, nullptr, verb, target, command);
  }
  // The returned handle is only a number: above 32 means started, lower values are error codes.
  return reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, verb, target, nullptr, nullptr, command));
}

}  // namespace sl::platform
