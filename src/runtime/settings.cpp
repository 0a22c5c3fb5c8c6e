/*
 * Looks up ID properties by name among a group's children and returns pointers into the host's own
 * storage, so writing through a found int or float changes the setting itself. Wide names are
 * first converted to UTF-8 in the buffer of their lookup kind, then findChild walks the list to
 * the first match. A missing number yields a shared cell that the next miss resets, so its value
 * should be read before another lookup. Missing or empty strings yield null.
 */
#include "runtime/settings.h"

#include <algorithm>
#include <cstring>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "diagnostics/text.h"
#include "platform/platform.h"

namespace sl {
namespace F = host::fields;
using host::Ref;

namespace {

constexpr char kSourceLabel[] = "BlenderLib/属性/属性";
constexpr int kNameBufferSize = 128;

// The settings lookups' process-wide cells: one name buffer per lookup kind
// and the answers for a missing int or float.
struct SettingsState {
  char groupName[kNameBufferSize];
  char intName[kNameBufferSize];
  char floatName[kNameBufferSize];
  char stringName[kNameBufferSize];
  std::int32_t missingInt;
  float missingFloat;
};
SettingsState settingsG;

// The wide name in UTF-8 in buffer, or null when it does not convert.
const char* utf8Name(const char16_t* name, char* buffer) {
  if (name == nullptr) return nullptr;
  const int units = static_cast<int>(std::char_traits<char16_t>::length(name));
  // One byte is held back, so the terminator written at index n lands at 127 at the latest.
  const int n = platform::utf16ToNarrow(platform::CodePage::utf8, name, units, buffer, kNameBufferSize - 1);
  if (n <= 0 && units > 0) return nullptr;
  buffer[n] = '\0';
  return buffer;
}

bool nameEquals(Ref<host::IDProperty> prop, const char* name, std::size_t lengthWithTerminator) {
  const char* own = prop.ptr(F::IDProperty::name);
  // The length includes the terminator, so "test" compares five bytes and does not match "tests".
  // A name of 64 or more bytes never matches, which keeps the comparison within 64 bytes.
  return own[0] == name[0] && lengthWithTerminator <= 64 && std::memcmp(own, name, lengthWithTerminator) == 0;
}

Ref<host::IDProperty> findChild(PropertySlot slot, const char* name) {
  // A null name is what a failed conversion leaves, so such a lookup ends as not found.
  if (name == nullptr || slot == nullptr || *slot == 0) return {};
  const Ref<host::IDProperty> group(*slot);
  const std::size_t length = std::strlen(name) + 1;
  Ref<host::IDProperty> found;
  host::forEachInList<host::IDProperty>(group.get(F::IDProperty::data_group), [&](Ref<host::IDProperty> child) {
    if (!nameEquals(child, name, length)) return true;
    found = child;
    return false;
  });
  return found;
}

// Callers silence the diagnostics with a negative line or a null file.
bool wantsDiagnostic(const SourceLocation& at) { return at.line >= 0 && at.file != nullptr; }

const char* orNullMark(const char* text) { return text != nullptr ? text : "★★ s二二 NULL\n"; }

void printMissingInt(const char16_t* name, const SourceLocation& at) {
  consolef("%s ", "\"!!!idpTmp 二二 Ψ0\"◆");
  consolef("〔");
  consolef("%s =", "wc");
  consolef("%s", name != nullptr ? s巜wcU(name) : "★★ wc二二 NULL\n");
  consolef("〕 〔%s =", "i行");
  consolef("%d", std::clamp(at.line, -1000000, 1000000));
  consolef("〕 〔%s =", "s巜charU(func)");
  consolef("%s", orNullMark(s巜charU(at.function)));
  consolef("〕 〔%s =", "s卝('\\',file,true,false,sPRINT)");
  consolef("%s", orNullMark(s卝('\\', at.file)));
  consolef("〕");
  // These two values locate this printer itself; the ones above locate the lookup that missed.
  consolef(" ----------------行:%d", __LINE__);
  consolef("-------文件:%s", kSourceLabel);
  consolef("\n");
}

std::int32_t* valueCell(Ref<host::IDProperty> prop) {
  // This is the address of the field, not its value, which lets callers write the setting.
  // idpFloat reads the same cell as a float.
  return reinterpret_cast<std::int32_t*>(prop.fieldAddr(F::IDProperty::data_val));
}

}  // namespace

Ref<host::IDProperty> idpGroupFind(const char16_t* name, PropertySlot slot, const SourceLocation&) {
  return findChild(slot, utf8Name(name, settingsG.groupName));
}

std::int32_t* missingIntCell(const char16_t* name, const SourceLocation& at) {
  if (wantsDiagnostic(at)) printMissingInt(name, at);
  // Set on every miss because callers can write through the returned pointer, and such a write
  // would otherwise show up as the next missing value.
  settingsG.missingInt = kMissingInt;
  return &settingsG.missingInt;
}

float* missingFloatCell() {
  settingsG.missingFloat = kMissingFloat;
  return &settingsG.missingFloat;
}

const char* nonEmptyText(const char* text, const SourceLocation& at) {
  if (text == nullptr) return nullptr;
  if (text[0] != '\0') return text;
  if (wantsDiagnostic(at)) {
    consolef("------------行:%d ----函数:%s----文件:%s", at.line, s巜charU(at.function), s卝('\\', at.file));
  }
  // The line break is printed for an empty text even when the diagnostic is off.
  consolef("\n");
  return nullptr;
}

std::int32_t* idpInt(const char16_t* name, PropertySlot slot, const SourceLocation& at) {
  if (const auto prop = findChild(slot, utf8Name(name, settingsG.intName))) return valueCell(prop);
  return missingIntCell(name, at);
}

float* idpFloat(const char16_t* name, PropertySlot slot) {
  if (const auto prop = findChild(slot, utf8Name(name, settingsG.floatName))) {
    return reinterpret_cast<float*>(valueCell(prop));
  }
  // A missing float is silent, as this lookup takes no location to report.
  return missingFloatCell();
}

const char* idpString(const char16_t* name, PropertySlot slot, const SourceLocation& at) {
  const auto prop = findChild(slot, utf8Name(name, settingsG.stringName));
  if (!prop) return nullptr;
  // A missing property or unusable data passes through as null; only a text that is present but
  // empty reaches the diagnostic.
  return nonEmptyText(idpText(prop), at);
}

const char* idpText(Ref<host::IDProperty> prop) {
  if (!prop) return nullptr;
  const auto* text = reinterpret_cast<const char*>(prop.get(F::IDProperty::data_pointer));
  const int len = prop.get(F::IDProperty::len);
  if (text == nullptr || len <= 0) return nullptr;
  // The search stays within len: "abc" with len 4 includes its terminator and is returned, while
  // with len 3 it is reported and gives null. The pointer returned is the host's own text, not a
  // copy.
  if (std::memchr(text, '\0', static_cast<std::size_t>(len)) != nullptr) return text;
  consolef("★★ idp文字 无终止 len=%d\n", len);
  return nullptr;
}

Ref<host::IDProperty> idp巜s_(const char* name, PropertySlot slot, const SourceLocation&) {
  // Only a missing group is reported here; a name not found in an existing group returns a null
  // ref silently.
  if (slot == nullptr || *slot == 0) {
    consolef("★★★idp巜s_ ,idp 二二 Ψ0 %d  要找的字= %s\n", 0, name);
    return {};
  }
  return findChild(slot, name);
}

}  // namespace sl
