// Console lines: formatted text written to the host's console. Literals are
// already in the console code page; host names are converted first (text.h).
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

// printf checking by the C99 rules the library formats with on every platform.
#if defined(_WIN32)
#define SL_PRINTF_FORMAT(f, a) __attribute__((format(gnu_printf, f, a)))
#else
#define SL_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#endif

namespace sl {

void consolef(const char* format, ...) SL_PRINTF_FORMAT(1, 2);
void vconsolef(const char* format, std::va_list args);

// What a thread wrote while captured: console text and message boxes, in
// the order written.
class CapturedOutput {
 public:
  // A place in the output: everything written before it.
  struct Mark {
    std::size_t entry = 0;
    std::size_t offset = 0;
  };

  void write(std::string_view text);
  void box(std::string_view title, std::string_view body);
  Mark mark() const;
  // Writes what was captured from `from` on, as it was first written.
  void replay(Mark from) const;
  void replay() const { replay(Mark{0, 0}); }

 private:
  struct Entry {
    bool isBox = false;
    std::string text;  // console text, or the box's body
    std::string title;
  };
  std::vector<Entry> entries_;
};

// While one lives on a thread, the console lines and message boxes that
// thread writes go into its output instead, for the caller to write later
// in the order it chooses (a parallel loop writes its ranges' output in
// item order).
class ConsoleCapture {
 public:
  explicit ConsoleCapture(CapturedOutput& output);
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

 private:
  CapturedOutput* before_;
};

// Shows a message box, or keeps it in the thread's capture when it has one.
void messageBoxOrCapture(const char* title, const char* body);

}  // namespace sl
