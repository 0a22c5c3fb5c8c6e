// The file and folder dialogs: the records the exports hand to the system,
// answered here as a person would (a chosen path, a cancel).
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "exports/exports.h"
#include "platform/desktop.h"
#include "tests/desktop/desktop_answer.h"
#include "tests/support/capture.h"

namespace sl {
namespace {

// Answers the dialogs with a path, or as a cancel when the path is empty.
class DialogAnswer {
 public:
  explicit DialogAnswer(std::string path) : path_(std::move(path)) {}

  // A shallow copy: its pointers still refer to the export's memory, which is why the buffer and
  // the filter are copied into strings while the callback runs.
  OPENFILENAMEA file{};    // as the export built it
  std::string fileBuffer;  // the file buffer's bytes as handed over
  std::string filter;      // the whole filter, up to its closing NUL pair
  BROWSEINFOA folder{};
  std::string folderTitle;
  // Used only when the path is not empty; an empty path answers none.
  platform::FolderChoice folderAnswer = platform::FolderChoice::chosen;
  // Counts file and folder dialogs together.
  int calls = 0;

 private:
  // Static because the observer takes plain function pointers; ctx carries the object. Everything
  // is recorded before the answer is chosen, so a cancelled dialog can be inspected too.
  static bool onOpenFile(void* ctx, void* record) {
    auto* self = static_cast<DialogAnswer*>(ctx);
    ++self->calls;
    auto* r = static_cast<OPENFILENAMEA*>(record);
    self->file = *r;
    // The explicit length keeps the NUL bytes, and the copy has to come before the answer
    // overwrites the buffer.
    self->fileBuffer.assign(r->lpstrFile, r->nMaxFile);
    if (r->lpstrFilter != nullptr) {
      // Stops at the first NUL of the closing pair, so end + 2 takes in both. For "a\0b\0\0" it
      // stops at index 3 and five bytes are kept.
      const char* end = r->lpstrFilter;
      while (end[0] != '\0' || end[1] != '\0') ++end;
      self->filter.assign(r->lpstrFilter, end + 2);
    }
    if (self->path_.empty()) return false;
    // Writes at most nMaxFile - 1 bytes, which leaves the last byte as the export set it: a
    // 259-character path in a 260-byte buffer ends at that byte.
    std::strncpy(r->lpstrFile, self->path_.c_str(), r->nMaxFile - 1);
    return true;
  }
  // The path is written for every answer except none, so even an unreadable choice leaves text in
  // the buffer.
  static platform::FolderChoice onBrowse(void* ctx, void* record, char* path) {
    auto* self = static_cast<DialogAnswer*>(ctx);
    ++self->calls;
    self->folder = *static_cast<BROWSEINFOA*>(record);
    self->folderTitle = self->folder.lpszTitle;
    if (self->path_.empty()) return platform::FolderChoice::none;
    std::strncpy(path, self->path_.c_str(), platform::kDialogPathBytes - 1);
    return self->folderAnswer;
  }

  std::string path_;
  // Declared last, so the observer is installed after the other members are ready and removed
  // before they are destroyed. The context is this object's address, so the object must stay where
  // it is.
  test::DesktopAnswerScope scope_{{&DialogAnswer::onOpenFile, &DialogAnswer::onBrowse, nullptr, nullptr, this}};
};

// The explicit length keeps embedded NULs. Given sizeof of a literal, it also counts the implicit
// terminator, which forms the closing pair with the written \0.
std::string bytes(const char* text, std::size_t n) { return {text, n}; }

TEST(FileDialog, FilterByKindAndTheRestOfTheRecord) {
  struct Case {
    const char* kind;
    std::string filter;  // empty: none
  };
  // Kinds match by exact case: "JPG" and "jpeg" get no filter, just like an empty or null kind.
  const Case cases[] = {
      {"txt", bytes("txt文件(*TXT)\0*.txt\0", sizeof "txt文件(*TXT)\0*.txt\0")},
      {"jpg", bytes("jpg文件(*JPG)\0*.jpg;*.png\0", sizeof "jpg文件(*JPG)\0*.jpg;*.png\0")},
      {"png", bytes("png文件(*PNG)\0*.png\0", sizeof "png文件(*PNG)\0*.png\0")},
      {"c", bytes("c文件(*C)\0*.c;*.cpp  \0", sizeof "c文件(*C)\0*.c;*.cpp  \0")},
      {"JPG", ""},
      {"jpeg", ""},
      {"", ""},
      {nullptr, ""},
  };
  for (const Case& c : cases) {
    DialogAnswer answer("C:\\a.txt");
    char destination[260];
    EXPECT_EQ(选件(c.kind, destination), destination);
    ASSERT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.filter, c.filter) << (c.kind ? c.kind : "null");
    EXPECT_EQ(answer.file.lpstrFilter == nullptr, c.filter.empty());
    EXPECT_EQ(answer.file.lStructSize, 152u);
    EXPECT_EQ(answer.file.hwndOwner, nullptr);
    EXPECT_STREQ(answer.file.lpstrInitialDir, "C:\\Program Files");
    EXPECT_EQ(answer.file.nMaxFile, 260u);
    // The dialog takes an initial file name from this buffer, so it must be zeroed before it is
    // handed over.
    EXPECT_EQ(answer.fileBuffer, std::string(260, '\0'));
    EXPECT_EQ(answer.file.nFilterIndex, 0u);
    EXPECT_EQ(answer.file.Flags, static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST));
    EXPECT_STREQ(destination, "C:\\a.txt");
  }
}

TEST(FileDialog, TextsAreGbk) {
  // The empty path cancels both dialogs, yet their texts are still recorded. In the filter the
  // four bytes after "txt" are two characters of two bytes each.
  DialogAnswer answer("");
  char destination[260];
  选件("txt", destination);
  // 文件 in code page 936.
  EXPECT_EQ(answer.filter.substr(3, 4), "\xCE\xC4\xBC\xFE");
  选夹(destination);
  EXPECT_EQ(answer.folderTitle, "\xD1\xA1\xD4\xF1\xC4\xBF\xC2\xBC");  // 选择目录
}

TEST(FileDialog, CancelEmptiesTheDestination) {
  DialogAnswer answer("");
  char destination[260] = "old";
  EXPECT_EQ(选件("png", destination), nullptr);
  EXPECT_EQ(destination[0], '\0');
}

TEST(FileDialog, ALongestPathFitsTheDestination) {
  // Three characters plus 256 make 259, which with the terminator fills 260 bytes exactly.
  const std::string longest = "C:\\" + std::string(256, 'x');
  DialogAnswer answer(longest);
  char destination[261];
  // Byte 259 starts as '#', so the comparison holds only if the export writes the terminator
  // there; byte 260 must stay untouched.
  destination[259] = destination[260] = '#';
  选件("txt", destination);
  EXPECT_EQ(std::string(destination), longest);
  EXPECT_EQ(destination[260], '#');
}

// Collects the messages that reach a window of the test's own.
std::vector<std::pair<UINT, std::string>> messagesSeenG;
// For this message a wParam of TRUE means that lParam points to a path; otherwise "?" is stored
// and lParam is not read as text. Other messages need the default handling, without which the
// window could not be created.
LRESULT CALLBACK recordMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == BFFM_SETSELECTIONA) {
    messagesSeenG.push_back({message, wParam == TRUE ? reinterpret_cast<const char*>(lParam) : "?"});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(FolderDialog, RecordAndTheInitialFolderOnceTheDialogIsUp) {
  DialogAnswer answer("D:\\work");
  char destination[260] = "old";
  EXPECT_EQ(选夹(destination), 7);
  EXPECT_STREQ(destination, "D:\\work");
  EXPECT_EQ(answer.folder.hwndOwner, GetForegroundWindow());
  EXPECT_EQ(answer.folder.ulFlags,
            static_cast<UINT>(BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE | BIF_UAHINT));
  ASSERT_NE(answer.folder.lpfn, nullptr);
  // The callback selects "E:\" when the dialog reports it is up, and only then.
  WNDCLASSA c{};
  c.lpfnWndProc = recordMessage;
  c.hInstance = GetModuleHandleA(nullptr);
  c.lpszClassName = "FolderDialogStandIn";
  ASSERT_NE(RegisterClassA(&c), 0);
  // A message-only window: it never appears on screen but still receives what is sent to it.
  const HWND dialog =
      CreateWindowExA(0, c.lpszClassName, "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, c.hInstance, nullptr);
  ASSERT_NE(dialog, nullptr);
  messagesSeenG.clear();
  answer.folder.lpfn(dialog, BFFM_SELCHANGED, 0, answer.folder.lParam);
  EXPECT_TRUE(messagesSeenG.empty());
  // No message loop runs here, so the selection is seen only if the callback sends it straight to
  // the window procedure; a posted message would stay in the queue.
  answer.folder.lpfn(dialog, BFFM_INITIALIZED, 0, answer.folder.lParam);
  ASSERT_EQ(messagesSeenG.size(), 1u);
  EXPECT_EQ(messagesSeenG[0].second, "E:\\");
  // The window has to go first, since a class with a living window cannot be unregistered.
  DestroyWindow(dialog);
  UnregisterClassA(c.lpszClassName, c.hInstance);
}

TEST(FolderDialog, CancelEmptiesAndAPathlessChoiceLeavesTheDestination) {
  char destination[260] = "old";
  {
    // The block ends this answer before the next one is made: a closing DesktopAnswerScope sets
    // the observer to null, not back to an earlier one.
    DialogAnswer answer("");
    EXPECT_EQ(选夹(destination), 0);
    EXPECT_EQ(destination[0], '\0');
  }
  std::strcpy(destination, "old");
  DialogAnswer answer("::{virtual}");
  // The callback still fills its path buffer, so the surviving "old" shows that the choice decides
  // whether the destination is written.
  answer.folderAnswer = platform::FolderChoice::unreadable;
  EXPECT_EQ(选夹(destination), 0);
  EXPECT_STREQ(destination, "old");
}

TEST(FileDialog, NullDestinationsAreReported) {
  test::Capture cap;
  DialogAnswer answer("C:\\a.txt");
  EXPECT_EQ(选件("txt", nullptr), nullptr);
  EXPECT_EQ(选夹(nullptr), 0);
  // Both null checks must come before a dialog is opened.
  EXPECT_EQ(answer.calls, 0);
  EXPECT_EQ(cap.boxes().size(), 2u);
}

}  // namespace
}  // namespace sl
#endif
