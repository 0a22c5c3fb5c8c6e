// A name the add-on hands to a later call, kept in a fixed buffer.
#pragma once

#include <cstdint>

namespace sl::scene {

inline constexpr int kStoredNameBytes = 256;

struct StoredName {
  char bytes[kStoredNameBytes] = {};
};

// Stores text (cut to the buffer at a whole UTF-8 character) and gives the
// number of bytes stored.
std::int32_t storeName(StoredName& name, const char* text);
// Copies the stored name and its terminator into out; gives the value of the
// last name byte, 0 for an empty name.
std::int32_t copyStoredName(const StoredName& name, char* out);

}  // namespace sl::scene
