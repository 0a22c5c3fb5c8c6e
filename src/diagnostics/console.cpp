/*
 * Formats console lines and sends them, like message boxes, either to the platform or to the
 * capture installed on the current thread. Text and boxes test the same thread-local pointer,
 * which keeps them in one ordered list. ConsoleCapture swaps that pointer for its lifetime, and a
 * replay goes out through the same routing, so replaying inside another capture adds to that one.
 */
#include "diagnostics/console.h"

#include <cstdio>
#include <algorithm>
#include <string>

#include "platform/platform.h"

namespace sl {
namespace {

thread_local CapturedOutput* tCapture = nullptr;

void write(const char* text, std::size_t n) {
  if (tCapture != nullptr) {
    tCapture->write({text, n});
  } else {
    platform::consoleWrite(text, n);
  }
}

}  // namespace

void CapturedOutput::write(std::string_view text) {
  if (text.empty()) return;
  // Consecutive text shares one entry; a new entry starts only at the beginning or after a box,
  // which preserves their order.
  if (entries_.empty() || entries_.back().isBox) entries_.emplace_back();
  entries_.back().text.append(text);
}

void CapturedOutput::box(std::string_view title, std::string_view body) {
  entries_.push_back({true, std::string(body), std::string(title)});
}

CapturedOutput::Mark CapturedOutput::mark() const {
  if (entries_.empty()) return {};
  const Entry& last = entries_.back();
  // After "ab" the mark is {0, 2}, so "cd" appended later to the same entry replays alone. After a
  // box the mark names the next entry, which does not exist yet.
  return last.isBox ? Mark{entries_.size(), 0} : Mark{entries_.size() - 1, last.text.size()};
}

void CapturedOutput::replay(Mark from) const {
  for (std::size_t e = from.entry; e < entries_.size(); ++e) {
    const Entry& entry = entries_[e];
    if (entry.isBox) {
      messageBoxOrCapture(entry.title.c_str(), entry.text.c_str());
      continue;
    }
    const std::size_t offset = e == from.entry ? std::min(from.offset, entry.text.size()) : 0;
    // The sl:: is required: inside this class a plain write would find the member function
    // instead.
    sl::write(entry.text.data() + offset, entry.text.size() - offset);
  }
}

ConsoleCapture::ConsoleCapture(CapturedOutput& output) : before_(tCapture) { tCapture = &output; }
// Putting back the earlier pointer lets captures nest, provided they end in reverse order on the
// thread that made them.
ConsoleCapture::~ConsoleCapture() { tCapture = before_; }

void messageBoxOrCapture(const char* title, const char* body) {
  if (tCapture != nullptr) {
    tCapture->box(title, body);
  } else {
    platform::messageBox(title, body);
  }
}

void vconsolef(const char* format, std::va_list args) {
  char stackText[1024];
  std::va_list again;
  // The first vsnprintf uses up args, so a second pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(stackText, sizeof stackText, format, args);
  if (n < 0) {
    va_end(again);
    return;
  }
  if (static_cast<std::size_t>(n) < sizeof stackText) {
    write(stackText, static_cast<std::size_t>(n));
  } else {
    // n leaves out the terminator, so a text of 1024 characters already comes here and needs 1025
    // bytes.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    write(text.data(), static_cast<std::size_t>(n));
  }
  va_end(again);
}

void consolef(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  vconsolef(format, args);
  va_end(args);
}

}  // namespace sl
