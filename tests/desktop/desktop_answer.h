// Puts a stand-in for the dialogs and the shell in place for its lifetime.
#pragma once

#include "platform/desktop.h"

namespace sl::test {

class DesktopAnswerScope {
 public:
  explicit DesktopAnswerScope(const platform::DesktopObserver& observer) : observer_(observer) {
    platform::setDesktopObserver(&observer_);
  }
  ~DesktopAnswerScope() { platform::setDesktopObserver(nullptr); }
  DesktopAnswerScope(const DesktopAnswerScope&) = delete;
  DesktopAnswerScope& operator=(const DesktopAnswerScope&) = delete;

 private:
  platform::DesktopObserver observer_;
};

}  // namespace sl::test
