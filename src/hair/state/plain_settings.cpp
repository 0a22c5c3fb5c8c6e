/*
 * Keeps settings in a map keyed by UTF-8 names and answers lookups made with UTF-16 names. The
 * setters replace a whole cell, while every lookup goes through find, which converts the name
 * first and then hands out the stored cell. Callers may write through the int and float pointers,
 * and the map does not move its entries, so a pointer survives later insertions.
 */
#include "hair/state/plain_settings.h"

#include <bit>

namespace sl::hair {
namespace {

// The UTF-16 name in UTF-8; an unpaired surrogate gives no name.
bool utf8Of(const char16_t* name, std::string& out) {
  out.clear();
  for (const char16_t* p = name; *p != u'\0'; ++p) {
    char32_t c = *p;
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A high surrogate at the end of the name sees the terminating zero here, which is below
      // 0xDC00, so nothing past the string is read.
      if (p[1] < 0xDC00 || p[1] > 0xDFFF) return false;
      // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return true;
}

}  // namespace

void PlainSettings::setInt(const std::string& name, std::int32_t value) {
  cells_[name] = {value, std::bit_cast<float>(value), {}, false};
}

void PlainSettings::setFloat(const std::string& name, float value) {
  cells_[name] = {std::bit_cast<std::int32_t>(value), value, {}, false};
}

void PlainSettings::setText(const std::string& name, std::string text) {
  // An int or float lookup of a text setting finds this cell and reads 0, not the -999 of a
  // missing one.
  cells_[name] = {0, 0.0f, std::move(text), true};
}

PlainSettings::Cell* PlainSettings::find(const char16_t* name) const {
  std::string key;
  if (name == nullptr || !utf8Of(name, key)) return nullptr;
  const auto it = cells_.find(key);
  return it != cells_.end() ? &it->second : nullptr;
}

std::int32_t* PlainSettings::findInt(const char16_t* name) const {
  Cell* cell = find(name);
  return cell != nullptr ? &cell->integer : nullptr;
}

float* PlainSettings::findFloat(const char16_t* name) const {
  Cell* cell = find(name);
  return cell != nullptr ? &cell->real : nullptr;
}

const char* PlainSettings::findText(const char16_t* name, const SourceLocation&) const {
  const Cell* cell = find(name);
  // An empty text still gives a pointer, to an empty string; null means the name is unknown or
  // holds a number.
  return cell != nullptr && cell->isText ? cell->text.c_str() : nullptr;
}

bool PlainSettings::has(const char16_t* name) const { return find(name) != nullptr; }

}  // namespace sl::hair
