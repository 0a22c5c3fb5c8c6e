// How values cross the export boundary.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

#if defined(_WIN32)
#define SL_EXPORT extern "C" __declspec(dllexport)
#else
#define SL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace sl {

// Host record addresses arrive as unsigned 64-bit integers.
using HostAddress = std::uint64_t;

// A flag arrives as an integer of which only the lowest byte counts.
constexpr bool flagSet(std::int32_t flag) { return (flag & 0xFF) != 0; }

// Sequences are returned through a caller slot of three words: first
// element, one past the last, end of the reserved block. The block comes from
// the library's heap and is the caller's from then on.
// The block has room for reserved elements (at least count).
template <class T>
std::uint64_t* returnReservedSequence(std::uint64_t* slot, const T* items, std::size_t count, std::size_t reserved) {
  if (reserved < count) reserved = count;
  T* block = reserved != 0 ? static_cast<T*>(::operator new(sizeof(T) * reserved)) : nullptr;
  if (count != 0) std::memcpy(block, items, sizeof(T) * count);
  slot[0] = reinterpret_cast<std::uint64_t>(block);
  slot[1] = reinterpret_cast<std::uint64_t>(block + count);
  slot[2] = reinterpret_cast<std::uint64_t>(block + reserved);
  return slot;
}

template <class T>
std::uint64_t* returnSequence(std::uint64_t* slot, const T* items, std::size_t count) {
  return returnReservedSequence(slot, items, count, count);
}

}  // namespace sl
