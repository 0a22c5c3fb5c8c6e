#include "scene/stored_name.h"

#include <cstring>

namespace sl::scene {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::int32_t storeName(StoredName& name, const char* text) {
  std::size_t n = 0;
  while (n < kStoredNameBytes - 1 && text[n] != '\0') ++n;
  // A cut text ends before the character the cut would split.
  if (text[n] != '\0') {
    while (n > 0 && isContinuationByte(text[n])) --n;
  }
  std::memcpy(name.bytes, text, n);
  name.bytes[n] = '\0';
  return static_cast<std::int32_t>(n);
}

std::int32_t copyStoredName(const StoredName& name, char* out) {
  const std::size_t n = std::strlen(name.bytes);
  std::memcpy(out, name.bytes, n + 1);
  return n == 0 ? 0 : static_cast<unsigned char>(name.bytes[n - 1]);
}

}  // namespace sl::scene
