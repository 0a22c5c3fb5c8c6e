// The add-on's settings group "pp毛发o" of a settings holder, held in a
// local slot for the member lookups.
#pragma once

#include <cstdint>

#include "host/records.h"
#include "runtime/settings.h"

namespace sl::hair {

class SettingsGroup {
 public:
  // Without a holder every setting is missing.
  explicit SettingsGroup(host::Ref<host::Object> holder);

  PropertySlot slot() const { return &group_; }
  std::int32_t* integer(const char16_t* name, const SourceLocation& at) const { return idpInt(name, &group_, at); }
  // A flag is set when its int is not zero; a missing one reads -999: set.
  bool flag(const char16_t* name, const SourceLocation& at) const { return *integer(name, at) != 0; }
  float* real(const char16_t* name) const { return idpFloat(name, &group_); }
  // A float as the hair code uses it: a NaN or infinite value is reported and
  // reads as neutral, so that it never reaches a position. A missing one
  // reads -999 as every float does.
  float finiteReal(const char16_t* name, float neutral) const;
  // An int or float setting within its range (setting_ranges.h): a value
  // outside it is reported in one console line and read as the nearest
  // bound; a missing one, already reported by its lookup, reads as the
  // bound nearest -999 silently. A damaged float reads as neutral first.
  int boundedInt(const char16_t* name, const SourceLocation& at) const;
  float boundedReal(const char16_t* name, float neutral) const;
  // Whether the group holds the setting (a missing one reads a shared cell).
  bool has(const char16_t* name) const { return bool(idpGroupFind(name, &group_, {-1, nullptr, nullptr})); }
  const char* text(const char16_t* name, const SourceLocation& at) const { return idpString(name, &group_, at); }

 private:
  host::addr_t group_;
};

}  // namespace sl::hair
