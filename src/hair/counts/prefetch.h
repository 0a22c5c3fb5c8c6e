// Asking the processor for memory ahead of its use, where a loop walks
// blocks that lie apart (one per hair), which it does not fetch ahead on its
// own.
#pragma once

#include <cstddef>
#include <span>

namespace sl::hair {

template <class T>
void prefetch(std::span<const T> items) {
  constexpr std::size_t kLine = 64;
  const char* const bytes = reinterpret_cast<const char*>(items.data());
  for (std::size_t at = 0; at < items.size_bytes(); at += kLine) __builtin_prefetch(bytes + at);
}

}  // namespace sl::hair
