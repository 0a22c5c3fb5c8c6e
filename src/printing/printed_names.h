// Object names as the debug prints show them: the ID name without its
// two-letter code, in the console's code page.
#pragma once

#include "diagnostics/text.h"
#include "host/records.h"

namespace sl::printing {

// What formatted printing shows for a null string.
inline constexpr char kNullText[] = "(null)";

// The bytes of ID.name: a two-letter code, then the name.
inline constexpr int kIdNameBytes = 66;

// A caller buffer for one printed name.
using NameBuffer = char[kTextUnits];

// The object's name converted into buffer. A null object, or an ID name
// with nothing after its code, raises the path-tail report (the name has no
// tail to print) and gives kNullText; so does a name that does not convert.
const char* printedName(host::Ref<host::Object> object, NameBuffer& buffer);

}  // namespace sl::printing
