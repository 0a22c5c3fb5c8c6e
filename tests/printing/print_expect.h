// What the print tests share: counting the lines of a kind in the console.
#pragma once

#include <cstddef>
#include <string>

namespace sl::test {

// The occurrences of part in text, without overlaps.
inline std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

}  // namespace sl::test
