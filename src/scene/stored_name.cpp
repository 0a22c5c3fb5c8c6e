/*
 * Stores and copies names between fixed buffers, cutting at a whole UTF-8 character and always
 * terminating.
 */
#include "scene/stored_name.h"

#include <cstring>
#include <string_view>

#include "diagnostics/text.h"

namespace sl::scene {

std::int32_t storeName(StoredName& name, const char* text) {
  // Scanning one byte past the room lets a text of 256 bytes or more count as too long for the 255
  // available.
  constexpr std::size_t kRoom = kStoredNameBytes - 1;
  // A cut text ends before the character the cut would split.
  const std::size_t n = utf8PrefixLength(std::string_view(text, strnlen(text, kRoom + 1)), kRoom);
  std::memcpy(name.bytes, text, n);
  name.bytes[n] = '\0';
  return static_cast<std::int32_t>(n);
}

std::int32_t copyStoredName(const StoredName& name, char* out) {
  constexpr std::size_t kRoom = kCopiedNameBytes - 1;
  const std::size_t n = utf8PrefixLength(std::string_view(name.bytes, strnlen(name.bytes, kRoom + 1)), kRoom);
  std::memcpy(out, name.bytes, n);
  out[n] = '\0';
  // The unsigned cast keeps bytes above 127 positive: a last byte of 0xA9 gives 169.
  return n == 0 ? 0 : static_cast<unsigned char>(name.bytes[n - 1]);
}

}  // namespace sl::scene
