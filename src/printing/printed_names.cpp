#include "printing/printed_names.h"

#include <cstring>

#include "diagnostics/report.h"

namespace sl::printing {
namespace F = host::fields;

namespace {
constexpr char kSourceLabel[] = "BlenderLib/print/ZOZA_print";
constexpr std::size_t kCodeLength = 2;
static_assert(sizeof(decltype(F::ID::name)::type) == kIdNameBytes);
}  // namespace

const char* printedName(host::Ref<host::Object> object, NameBuffer& buffer) {
  // The host keeps the name terminated; a damaged block may not, so it is
  // read within its field.
  char name[kIdNameBytes + 1] = {};
  if (object) std::memcpy(name, host::idOf(object).ptr(F::ID::name), kIdNameBytes);
  if (std::strlen(name) <= kCodeLength) {
    SL_REPORT(SL_U8("s卝"), "__", "◆", "i长源-1 ＜ ξ分隔");
    return kNullText;
  }
  const char* converted = s巜charU(name + kCodeLength, buffer);
  return converted != nullptr ? converted : kNullText;
}

}  // namespace sl::printing
