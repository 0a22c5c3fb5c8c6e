// Nothing is raised into the host: an export whose work throws (a count from
// the host or the settings too large to allocate for) reports the failure
// and gives its neutral value.
#pragma once

#include <exception>
#include <utility>

namespace sl {

// Shows the report box for an exception that reached the export boundary.
void reportEscapedException(const char* functionU8, const char* what);

template <class R, class Fn>
R guardedExport(const char* functionU8, R neutral, Fn&& work) noexcept {
  try {
    return std::forward<Fn>(work)();
  } catch (const std::exception& e) {
    reportEscapedException(functionU8, e.what());
  } catch (...) {
    reportEscapedException(functionU8, "__");
  }
  return neutral;
}

template <class Fn>
void guardedExport(const char* functionU8, Fn&& work) noexcept {
  guardedExport(functionU8, 0, [&] {
    std::forward<Fn>(work)();
    return 0;
  });
}

}  // namespace sl
