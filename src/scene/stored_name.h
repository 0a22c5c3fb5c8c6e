// A name the add-on hands to a later call, kept in a fixed buffer.
#pragma once

#include <cstdint>

namespace sl::scene {

inline constexpr int kStoredNameBytes = 256;
// The room of a caller's buffer: an object name's, 63 bytes and a terminator.
inline constexpr int kCopiedNameBytes = 64;

struct StoredName {
  char bytes[kStoredNameBytes] = {};
};

// Stores text (cut to the buffer at a whole UTF-8 character) and gives the
// number of bytes stored.
std::int32_t storeName(StoredName& name, const char* text);
// Copies the stored name, cut to kCopiedNameBytes - 1 bytes at a whole UTF-8
// character, and a terminator into out; gives the value of the last name
// byte copied, 0 for an empty name.
std::int32_t copyStoredName(const StoredName& name, char* out);

}  // namespace sl::scene
