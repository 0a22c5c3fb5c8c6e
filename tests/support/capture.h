// Watches the console and the message boxes for the length of a test, so
// that nothing blocks and every line can be compared.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace sl::test {

struct MessageBoxSeen {
  std::string title;
  std::string body;
};

class Capture {
 public:
  Capture() : observer_{&Capture::onConsole, &Capture::onBox, this} { platform::setObserver(&observer_); }
  ~Capture() { platform::setObserver(nullptr); }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  // Everything printed since the last take, and forget it.
  std::string takeConsole() { return std::exchange(console_, {}); }
  const std::string& console() const { return console_; }
  const std::vector<MessageBoxSeen>& boxes() const { return boxes_; }
  void clear() {
    console_.clear();
    boxes_.clear();
  }

 private:
  static void onConsole(void* ctx, const char* bytes, std::size_t n) {
    static_cast<Capture*>(ctx)->console_.append(bytes, n);
  }
  static void onBox(void* ctx, const char* title, const char* body) {
    static_cast<Capture*>(ctx)->boxes_.push_back({title, body});
  }

  platform::Observer observer_;
  std::string console_;
  std::vector<MessageBoxSeen> boxes_;
};

}  // namespace sl::test
